/*
 * Subscribes a building view to the sources of the editor's colours and reduces the text colour in
 * use to one brightness figure, by undoing the sRGB curve of each channel and weighting the
 * results.
 */
#include "pages/editor_page/editor_page_look.h"

#include <cmath>

#include "core/setting/setting_editor_colors.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_view_base.h"

namespace {

qreal linear(qreal channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

void EditorPageLook::watch(OvViewBase &view)
{
    view.watch(OvThemeUtils::appTheme());
    view.watch(SettingUtils::editorFontColor().observable());
    view.watch(SettingUtils::editorFontColorDark().observable());
    for (const bool dark : {false, true})
        view.watch(SettingEditorBarColor::setting(dark).observable());
}

qreal EditorPageLook::fontLuminance()
{
    const QColor c = EditorThemeUtils::editorFontColor();
    // The weights add up to 1, so white gives 1; pure green alone gives 0.7152.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

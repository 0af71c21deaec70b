#pragma once

#include <functional>

#include "core/enums/editor_right_area_type.h"
#include "core/enums/layout_title_align.h"
#include "core/enums/ov_font_weight.h"
#include "core/enums/reader_style.h"
#include "core/setting/setting.h"
#include "core/setting/theme_mode_setting.h"
#include "core/setting/value_setting.h"

// Every program-wide setting, each bound to its preference key with its default. A setting is made on first use
// and kept for the program's lifetime, so references to it stay valid. GUI thread only.
class SettingUtils final
{
public:
    static constexpr double defEditorFontSize = 16.0;
    static constexpr qint64 defEditorLayoutFontSpacing = 8;

    // Editor text.
    static DoubleSetting &editorFontSize();
    static StringSetting &editorFontFamily();
    static BoolSetting &editorFontItalic();
    static BoolSetting &editorFontUnderline();
    static Setting<OvFontWeight> &ovFontWeight();
    static IntSetting &editorFontColor();
    static IntSetting &editorFontColorDark();

    // Editor page layout.
    static IntSetting &editorLayoutRowSpacing();
    static IntSetting &editorLayoutFontSpacing();
    static Setting<LayoutTitleAlign> &editorLayoutTitleAlign();
    static BoolSetting &editorLayoutTransparentTitleBar();
    static BoolSetting &editorLayoutBottomInfoBar();

    // Lined paper.
    static BoolSetting &editorRowLineShow();
    static BoolSetting &editorRowLineCenter();
    static BoolSetting &editorRowLineDash();
    static IntSetting &editorRowLineWidth();
    static DoubleSetting &editorRowLineOpacity();

    // Editor backgrounds: the decimal text of an ARGB colour, or a picture.
    static StringSetting &editorPortraitBg();
    static StringSetting &editorLandscapeBg();
    static StringSetting &editorPortraitBgDark();
    static StringSetting &editorLandscapeBgDark();
    static StringSetting &editorBgEffects();

    // Editing and typesetting.
    static Setting<EditorRightAreaType> &editorRightAreaType();
    static BoolSetting &isShowQuickInputBar();
    static BoolSetting &isTwinSymbol();
    static BoolSetting &isForceFullSpace();
    static BoolSetting &isClearExtraSpace();
    static StringSetting &paragraphIndent();
    static StringSetting &paragraphLine();
    static BoolSetting &openMoveToBottom();
    static BoolSetting &showEditorSyncButton();
    static BoolSetting &isOnlyTextMode();

    // Shelf and catalogue.
    static BoolSetting &isCatalogReverse();
    static StringSetting &shelfMode();
    static BoolSetting &isShowFlag();
    static BoolSetting &isFlagFollowTheme();
    static BoolSetting &isShowShadow();

    // Reading mode.
    static Setting<ReaderStyle> &readerStyle();
    static DoubleSetting &readerFontSize();
    static IntSetting &readerRowSpacing();
    static BoolSetting &isReaderDarkMode();

    // Application.
    static StringSetting &lockPassword();
    static IntSetting &lockApplyCloseTime();
    static ThemeModeSetting &themeMode();
    static BoolSetting &isAgreeAgreement();
    static StringSetting &orientationMode();
    static IntSetting &loginTipCloseTime();

    // Reads every setting made so far again from the store (after SpUtils::init() opened another file).
    static void reloadAll();
    // Used by the other setting classes to take part in reloadAll().
    static void addReload(std::function<void()> reload);

private:
    SettingUtils() = delete;
};

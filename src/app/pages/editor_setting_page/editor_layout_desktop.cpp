/*
 * Fills the layout panel with one titled row per setting, using controls that store a change at
 * once and follow their setting. The bottom-space slider also gets a callback, run after each
 * store, that hands the book to the function given to the constructor.
 */
#include "pages/editor_setting_page/editor_layout_desktop.h"

#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "pages/editor_setting_page/editor_setting_view_desktop.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_item/ov_item_tabs.h"

namespace {

constexpr int sliderHeight = 40;

// Returns the widget in its own type, so a control can be given its height inside the constructor
// call of its row.
template <typename W> W *rowHigh(W *widget)
{
    widget->setFixedHeight(sliderHeight);
    return widget;
}

} // namespace

EditorLayoutDesktop::EditorLayoutDesktop(
    BookLogic *logic, std::function<void(BookLogic *)> onBottomSpaceStored, QWidget *parent)
    : OvStatelessView(parent)
    , m_logic(logic)
    , m_onBottomSpaceStored(std::move(onBottomSpaceStored))
{ }

QWidget *EditorLayoutDesktop::onBuild()
{
    // The callback runs after an asynchronous store, when this panel may be gone. It therefore
    // holds copies of the book pointer and the function rather than this, and the weak pointer
    // turns null if the book is deleted meanwhile.
    QPointer<BookLogic> logic = m_logic;
    const auto onStored = m_onBottomSpaceStored;
    auto *bottom = EditorSettingControls::bottomSpaceSlider([logic, onStored] {
        // The current tab shows the new blank space by scrolling to its end.
        if (logic && logic->curTagLogic().value() && onStored)
            onStored(logic);
    });
    return new EditorSettingViewDesktop(QStringLiteral("页面布局"),
        {
            new EditorRightViewItemDesktop(
                QStringLiteral("文章标题"), rowHigh(EditorSettingControls::titleAlignTabs())),
            new EditorRightViewItemDesktop(QStringLiteral("字间距"),
                rowHigh(EditorSettingControls::wholeSlider(SettingUtils::editorLayoutFontSpacing(), 8))),
            new EditorRightViewItemDesktop(QStringLiteral("行间距"),
                rowHigh(EditorSettingControls::wholeSlider(SettingUtils::editorLayoutRowSpacing(), 18))),
            new EditorRightViewItemDesktop(QStringLiteral("左右边距"),
                rowHigh(EditorSettingControls::wholeSlider(SettingEditorLayoutHorizontalPadding::setting(), 4))),
            new EditorRightViewItemDesktop(QStringLiteral("底部安全距离"), rowHigh(bottom)),
        });
}

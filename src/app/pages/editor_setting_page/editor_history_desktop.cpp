/*
 * Builds the history panel as a header over a list, and ties the list to the chapter of the book's
 * current tab. A local holder widget listens to the current tab and, when the chapter id differs
 * from the one it last built for, asks for a new build, which makes a fresh HistoryPage. The panel
 * keeps weak pointers to the holder, the tooltip and the close button; onBuild sets them again at
 * each build and the accessors read them.
 */
#include "pages/editor_setting_page/editor_history_desktop.h"

#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_setting_page/editor_base_dialog.h"
#include "pages/editor_setting_page/editor_setting_view_desktop.h"
#include "pages/history_page/history_page.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_tooltip/ov_tooltip.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

constexpr int helpIconSize = 13;
constexpr int helpGap = 10;

// Rebuilds its list only when the current tab's chapter changes, not on every change of the current tab's row.
class HistoryListHolder final : public OvViewBase
{
public:
    explicit HistoryListHolder(BookLogic *logic)
        : m_logic(logic)
    {
        setObjectName(QStringLiteral("editorHistoryList"));
        if (logic)
            connect(&logic->curTagLogic(), &ObservableBase::changed, this, [this] {
                if (currentId() != m_shownId)
                    markNeedsBuild();
            });
    }

    QString shownId() const { return m_shownId; }

protected:
    QWidget *buildContent() override
    {
        // Stored before the early return, so that having no chapter is remembered too: the id
        // becomes empty, and the next change to a chapter differs from it and builds again.
        m_shownId = currentId();
        if (m_shownId.isEmpty())
            return nullptr;
        return new HistoryPage(m_shownId);
    }

private:
    QString currentId() const
    {
        // A missing book and a book with no current tab both give an empty id, which buildContent
        // takes as nothing to show.
        TagLogic *tab = m_logic ? m_logic->curTagLogic().value() : nullptr;
        return tab ? tab->articleId() : QString();
    }

    QPointer<BookLogic> m_logic;
    QString m_shownId;
};

} // namespace

const QString EditorHistoryDesktop::helpText = QStringLiteral("历史版本说明：\n"
                                                              "1.仅保存在设备本地\n"
                                                              "2.每3分钟尝试生成一份\n"
                                                              "3.每次同步覆盖时尝试生成一份\n"
                                                              "4.尝试生成时如果与前一份相同则不生成\n"
                                                              "5.单个文章最多限制50份");

EditorHistoryDesktop::EditorHistoryDesktop(BookLogic *bookLogic, QWidget *parent)
    : OvStatelessView(parent)
    , m_bookLogic(bookLogic)
{
    setObjectName(QStringLiteral("history"));
}

OvTooltip *EditorHistoryDesktop::helpTooltip() const
{
    return m_help;
}

QString EditorHistoryDesktop::shownArticleId() const
{
    // m_list is typed as a plain widget because the holder's class is local to this file. Before
    // the first build the pointer is null, the cast gives null and the answer is empty.
    const auto *holder = dynamic_cast<const HistoryListHolder *>(m_list.data());
    return holder ? holder->shownId() : QString();
}

QWidget *EditorHistoryDesktop::onBuild()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildList(), 1);
    return column;
}

QWidget *EditorHistoryDesktop::buildHeader()
{
    const OvBaseTheme theme = colors();
    auto *title = new OvText(QStringLiteral("历史版本 "),
        {.fontSize = EditorBaseDialog::titleFontSize, .color = theme.text33, .fontWeight = 700, .maxLines = 1});
    auto *help
        = new OvSvg(QStringLiteral("assets/icons/ic_common_helper.svg"), theme.text33, helpIconSize, helpIconSize);
    help->setObjectName(QStringLiteral("editorHistoryHelp"));
    help->setCursor(Qt::PointingHandCursor);
    // The third argument is 13 / 2 + 10 = 16, since the integer division cuts 6.5 to 6.
    auto *tooltip = new OvTooltip(help, helpText, helpIconSize / 2 + helpGap);
    tooltip->setStyle({.fontSize = 13, .lineHeight = 1.5, .padding = QMargins(10, 10, 10, 10)});
    m_help = tooltip;
    auto *spacer = new QWidget;
    // The spacer takes the free width, which pushes the close button to the right edge.
    OvFlex::setFlex(spacer, 1);
    // Closing only stores Hide. The lambda captures nothing of the panel, so the task may outlive
    // it.
    auto *close = EditorSettingCloseButton::make(headerHeight, theme.text99, [] {
        TaskUtils::fireAndForget(
            SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Hide), QStringLiteral("close panel"));
    });
    close->setObjectName(QStringLiteral("editorHistoryClose"));
    m_close = close;
    auto *row = new OvFlex({title, help, spacer, close}, {.padding = QMargins(EditorBaseDialog::titleInset, 0, 0, 0)});
    row->setFixedHeight(headerHeight);
    return row;
}

QWidget *EditorHistoryDesktop::buildList()
{
    auto *holder = new HistoryListHolder(m_bookLogic);
    m_list = holder;
    return holder;
}

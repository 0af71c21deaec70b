/*
 * Lists the saved versions of a chapter and offers to restore or delete each one. The page creates
 * its logic object on demand and watches that object's version list, so a reload there rebuilds
 * the rows here. Each row carries its own copy of the version into its callbacks: a left click
 * leads to the confirm dialog and from there to recovery(), a right click to a menu and remove().
 * The page never changes the list itself.
 */
#include "pages/history_page/history_page.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helper/helper_support.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "pages/history_page/history_page_logic.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// One version: a click opens the restore question, a right-click the row's menu. A 0.5 px line below it.
class HistoryRow final : public QWidget
{
public:
    HistoryRow(QColor background, QColor line, std::function<void()> onTap, std::function<void(QPoint)> onMenu)
        : m_background(background)
        , m_line(line)
        , m_onTap(std::move(onTap))
        , m_onMenu(std::move(onMenu))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        painter.setRenderHint(QPainter::Antialiasing);
        // The line covers the lower half of the last pixel row: in a row 60 high it runs from 59.5
        // to 60. Antialiasing has to be on for such a fractional rectangle to be blended in.
        painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), m_line);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // The menu opens on the press, at the global cursor position, while the left click waits
        // for the release.
        if (event->button() == Qt::RightButton)
            m_onMenu(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Releasing outside the row cancels the click, so a user can still back out after
        // pressing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    QColor m_background;
    QColor m_line;
    std::function<void()> m_onTap;
    std::function<void(QPoint)> m_onMenu;
};

OvText *label(const QString &text, qreal size, QColor color, int weight = 400)
{
    OvTextOptions options;
    options.fontSize = size;
    options.color = color;
    options.fontWeight = weight;
    options.maxLines = 1;
    return new OvText(text, options);
}

} // namespace

HistoryPage::HistoryPage(QString articleId, QWidget *parent)
    : OvStatelessView(parent)
    , m_articleId(std::move(articleId))
{
    setObjectName(QStringLiteral("historyPage"));
}

QCoro::Task<> HistoryPage::start(QString articleId)
{
    OvNavigator *navigator = DialogUtils::navigator();
    // Without a navigator the task ends at once, before a page is created that nobody would own.
    if (!navigator)
        co_return;
    QPointer<OvRoute> route = navigator->pushPage(new HistoryPage(std::move(articleId)));
    // The route is held weakly while waiting, and the task completes only when the page has been
    // closed.
    co_await DialogUtils::closed(route);
}

HistoryPageLogic *HistoryPage::logic()
{
    // Made at the first build (or the first ask) and kept by this page.
    if (!m_logic)
        m_logic = new HistoryPageLogic(m_articleId, this);
    return m_logic;
}

QWidget *HistoryPage::onBuild()
{
    return buildBody();
}

QWidget *HistoryPage::buildBody()
{
    HistoryPageLogic *pageLogic = logic();
    QPointer<HistoryPage> self(this);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("historyList"));
    // In the editing screen's panel a click on the list leaves the keyboard focus in the chapter.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // Only this builder watches the versions, so a reload replaces the list widget and leaves the
    // scroll area in place.
    scroll->setWidget(new OvObx([self, pageLogic](OvObx &obx) -> QWidget * {
        const QList<History> &versions = obx.watch(pageLogic->versions());
        auto *list = new QWidget;
        // The scroll area and its viewport are transparent, so the list has to paint the card
        // colour itself.
        list->setAutoFillBackground(true);
        QPalette palette = list->palette();
        palette.setColor(QPalette::Window, obx.colors().cardFF);
        list->setPalette(palette);
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The number comes from the logic and not from the row index, and the same number is
        // passed on to the title of the restore dialog.
        for (qsizetype i = 0; i < versions.size(); ++i)
            column->addWidget(self->buildItem(versions.at(i), pageLogic->versionNumber(i)));
        // Takes up the spare height, so a few rows stay at the top instead of being spread over
        // the view.
        column->addStretch(1);
        return list;
    }));
    return scroll;
}

QWidget *HistoryPage::buildItem(const History &version, int number)
{
    const OvBaseTheme c = colors();
    QPointer<HistoryPage> self(this);
    // The callbacks hold the version by value, since the list it came from may be replaced by a
    // reload while the row or its menu is still in use. The page is held weakly and checked when
    // they run.
    auto *row = new HistoryRow(
        c.selectedBg, c.dividerE8,
        [self, version, number] {
            if (self)
                self->showRecoveryDialog(version, number);
        },
        [self, version](QPoint global) {
            if (!self)
                return;
            const QList<OvPopupItem> items{{QStringLiteral("删除"),
                [self, version] {
                    if (self)
                        TaskUtils::fireAndForget(self->logic()->remove(version), QStringLiteral("delete a version"));
                },
                true}};
            // The row reports a global position, and the menu is given the page as its anchor, so
            // the point is converted to page coordinates.
            PopupUtils::showList(self, items, self->mapFromGlobal(global));
        });
    row->setObjectName(QStringLiteral("historyRow"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(4);
    auto *first = new QHBoxLayout;
    OvText *title = label(QStringLiteral("版本") + QString::number(number), 12, c.text33, 700);
    title->setObjectName(QStringLiteral("historyTitle"));
    first->addWidget(title, 1);
    first->addWidget(label(QStringLiteral("恢复"), 10, c.theme));
    column->addLayout(first);
    // The setting that leaves out punctuation is read while the row is built, so the count shown
    // is the one valid at that moment.
    const qint64 words = version.getWordsNumBySetting(HelperSupport::isOnlyTextMode());
    OvText *info = label(TimeUtils::getFriendlyTime(version.createTime) + QStringLiteral("   ") + QString::number(words)
            + QStringLiteral("字"),
        11, c.textAA);
    info->setObjectName(QStringLiteral("historyInfo"));
    column->addWidget(info);
    return row;
}

void HistoryPage::showRecoveryDialog(const History &version, int number)
{
    // The dialog can outlive the page, so its callback keeps a weak pointer to the logic and its
    // own copy of the text. If the logic is gone by then, confirming only closes the dialog.
    QPointer<HistoryPageLogic> pageLogic = logic();
    const QString text = version.text;
    OvConfirmDialog::Options options;
    options.confirmButton = QStringLiteral("立即恢复");
    options.isSelectable = true;
    // A version may hold a whole chapter of a million characters.
    options.isLongText = true;
    auto *dialog = new OvConfirmDialog(
        QStringLiteral("版本") + QString::number(number), text,
        [pageLogic, text](OvConfirmDialog *d) {
            // The dialog is closed before the chapter text is replaced, and it closes even when
            // recovery() finds nothing to restore into.
            d->close(true);
            if (pageLogic)
                pageLogic->recovery(text);
        },
        options);
    TaskUtils::fireAndForget(dialog->show(), QStringLiteral("version restore question"));
}

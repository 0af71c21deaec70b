/*
 * Builds a catalogue's tab strip and its two lists, either as a plain panel or as a sheet with its
 * own surface, on top of one CatalogLogic. The strip works on the logic's tab controller and the
 * pages follow its tab index, so neither widget refers to the other. Right clicks left over by the
 * lists and those on the view itself end in the same menu. Shortly after the start the view asks
 * the logic to scroll to the current article.
 */
#include "pages/catalog_view/catalog_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/logic/logic_utils.h"
#include "core/services/screen_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tab_controller.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/catalog_context_menu.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/catalog_sort_button.h"
#include "pages/catalog_view/catalog_tab_bar.h"
#include "pages/catalog_view/group_list.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_view/ov_keep_alive_wrapper.h"

CatalogView::CatalogView(CatalogLogic *logic, bool isDialog, QWidget *parent)
    : OvStatefulView(parent)
    , m_bookLogic(LogicUtils::find<BookLogic>())
    , m_logic(logic)
    , m_isDialog(isDialog)
{
    setObjectName(QStringLiteral("catalogView"));
    // With this policy Qt delivers right-button events to the mouse handlers below, which open the
    // menu on release, and does not hand the request to a parent.
    setContextMenuPolicy(Qt::PreventContextMenu);
    if (m_isDialog) {
        // Taken once, so the sheet keeps this height: 560 on a screen 800 high.
        setFixedHeight(qRound(ScreenUtils::getHeight() * 0.7));
        // A chapter chosen in the reading mode's sheet closes the sheet before the reading mode opens it.
        connect(m_logic, &CatalogLogic::readerArticleChosen, this, [this] { DialogUtils::close(this); });
    }
}

// The view is the timer's context object, so nothing is called if it is destroyed before the timer
// fires.
void CatalogView::onInit()
{
    // After the first frame, so that the list has its size.
    QTimer::singleShot(0, this, &CatalogView::revealCurrent);
}

void CatalogView::revealCurrent()
{
    // Stays empty in the bookPage scene, and in the editor while no tab is selected; then nothing
    // is scrolled.
    QString id;
    if (m_logic->scene() == CatalogScene::readerPage) {
        id = m_logic->readerArticleId().value();
    } else if (m_logic->scene() == CatalogScene::editorPage && m_bookLogic) {
        if (const TagLogic *current = m_bookLogic->curTagLogic().value())
            id = current->articleId();
    }
    if (!id.isEmpty())
        TaskUtils::fireAndForget(m_logic->animateToNode(id), QStringLiteral("reveal of the open chapter"));
}

QWidget *CatalogView::onBuild()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(0);

    // The sort button stands over the tab bar, at its right end.
    auto *strip = new QGridLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(
        new CatalogTabBar(m_logic->tabController(), {QStringLiteral("目录"), QStringLiteral("相关")}), 0, 0);
    if (m_logic->scene() != CatalogScene::readerPage) {
        // Shares the grid cell with the tab bar and is added after it, so it is stacked above and
        // gets the clicks at that end first.
        auto *corner = new QWidget;
        auto *cornerLayout = new QHBoxLayout(corner);
        cornerLayout->setContentsMargins(0, 0, 5, 0);
        cornerLayout->addWidget(new CatalogSortButton);
        strip->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    column->addLayout(strip);

    auto *pages = new QStackedWidget;
    pages->setObjectName(QStringLiteral("catalogPages"));
    auto *catalog = new GroupList(m_logic->catalogListLogic());
    auto *relates = new GroupList(m_logic->relateListLogic());
    catalog->setObjectName(QStringLiteral("catalogList0"));
    relates->setObjectName(QStringLiteral("catalogList1"));
    pages->addWidget(new OvKeepAliveWrapper(catalog));
    pages->addWidget(new OvKeepAliveWrapper(relates));
    // Set by hand once, because the signal below reports later changes but not the present index.
    pages->setCurrentIndex(m_logic->tabIndex().value());
    connect(&m_logic->tabIndex(), &ObservableBase::changed, pages,
        [pages, this] { pages->setCurrentIndex(m_logic->tabIndex().value()); });
    for (GroupList *list : {catalog, relates})
        connect(list, &GroupList::freeAreaContextMenu, this, &CatalogView::showFreeAreaMenu);
    column->addWidget(pages, 1);
    return content;
}

void CatalogView::paintEvent(QPaintEvent *)
{
    if (!m_isDialog)
        return;
    // The sheet's surface, its two top corners rounded.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + sheetRadius);
    // Qt counts angles counter-clockwise from three o'clock, so starting at 180 with a sweep of
    // -90 runs clockwise from the left side to the top. The box holds the full circle, hence twice
    // the radius.
    path.arcTo(QRectF(r.left(), r.top(), 2 * sheetRadius, 2 * sheetRadius), 180, -90);
    path.lineTo(r.right() + 1 - sheetRadius, r.top());
    path.arcTo(QRectF(r.right() + 1 - 2 * sheetRadius, r.top(), 2 * sheetRadius, 2 * sheetRadius), 90, -90);
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.closeSubpath();
    painter.fillPath(path, colors().cardFF);
}

void CatalogView::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the click from reaching the widgets behind and brings the matching release
    // here.
    event->accept();
}

void CatalogView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        showFreeAreaMenu(event->globalPosition().toPoint());
    event->accept();
}

void CatalogView::showFreeAreaMenu(QPoint globalPos)
{
    // The pointer clears itself when the book's logic is destroyed, in which case no menu opens.
    // The last argument is true on the second tab, the related notes.
    if (m_bookLogic)
        CatalogContextMenu::show(this, globalPos, m_bookLogic, m_logic->tabIndex().value() != 0);
}

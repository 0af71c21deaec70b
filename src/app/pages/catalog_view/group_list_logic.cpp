/*
 * Flattens the shared node tree into list rows and carries out what is done to them. getNodes()
 * works the rows out afresh from the tree and the reverse setting on every call, and row positions
 * and scroll offsets follow from that order. Expanding goes through toggleNode(), which changes
 * the tree itself. Taps on articles and right clicks are coroutines that query the stored item
 * before acting, since the row's node is a snapshot that may be out of date.
 */
#include "pages/catalog_view/group_list_logic.h"

#include <QLoggingCategory>

#include "core/helper/article_helper.h"
#include "core/helper/volume_helper.h"
#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/article_context_menu.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/volume_context_menu.h"
#include "pages/editor_page/editor_page.h"

namespace {

Q_LOGGING_CATEGORY(lcCatalog, "plumeo.catalog")

} // namespace

GroupListLogic::GroupListLogic(ObservableList<OvNode> *nodes, CatalogScene scene, BookLogic *bookLogic, QObject *parent)
    : QObject(parent)
    , m_nodes(nodes)
    , m_scene(scene)
    , m_bookLogic(bookLogic)
{ }

QList<OvNode> GroupListLogic::getNodes() const
{
    const QList<OvNode> &nodes = m_nodes->value();
    QList<OvNode> rows;
    const bool reverse = SettingUtils::isCatalogReverse().getValue() && m_scene != CatalogScene::readerPage;
    if (!reverse) {
        for (const OvNode &node : nodes) {
            rows << node;
            if (node.isExpand)
                rows << node.children;
        }
        return rows;
    }
    // Nodes without children are held back so that they stay below the volumes, themselves
    // reversed. Volume 1 (a, b), volume 2 (c), then x and y, all expanded, give: volume 2, c,
    // volume 1, b, a, y, x.
    QList<OvNode> leaves;
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
        if (!it->hasChild) {
            leaves << *it;
            continue;
        }
        const OvNode reversed = it->withReversedChildren();
        rows << reversed;
        if (reversed.isExpand)
            rows << reversed.children;
    }
    return rows << leaves;
}

void GroupListLogic::toggleNode(const QString &id)
{
    const QList<OvNode> &nodes = m_nodes->value();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).id == id) {
            const OvNode &node = nodes.at(i);
            // The list is read through a const reference, so the change is made on a copy and
            // stored with replace().
            OvNode toggled = node;
            toggled.isExpand = !node.isExpand;
            m_nodes->replace(i, std::move(toggled));
            return;
        }
    }
}

int GroupListLogic::getNodePosition(const QString &id)
{
    // Each pass expands at most one volume, so this ends after as many passes as there are volumes.
    for (;;) {
        const QList<OvNode> rows = getNodes();
        bool expanded = false;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const OvNode &row = rows.at(i);
            if (row.id == id)
                return int(i);
            if (row.hasChild && !row.isExpand) {
                const bool holds = std::any_of(
                    row.children.cbegin(), row.children.cend(), [&](const OvNode &child) { return child.id == id; });
                if (holds) {
                    // The id belongs to the local copy of the rows, so it stays valid while the
                    // tree changes. Expanding shifts the rows below, so the search starts again: a
                    // node second in a collapsed volume at row 3 is found at row 5 on the next
                    // pass, in normal order.
                    toggleNode(row.id);
                    expanded = true;
                    break;
                }
            }
        }
        if (!expanded)
            return -1;
    }
}

void GroupListLogic::animateToNode(const QString &id)
{
    // Done before the check for a list on screen, so the volume is expanded even when there is
    // nothing to scroll.
    const int position = getNodePosition(id);
    if (position < 0)
        return;
    ScrollPosition *scroll = m_scrollController.position();
    if (!scroll) {
        // Not on screen is the usual case for the catalogues no screen shows; on screen twice is a fault.
        if (m_scrollController.attachedCount() == 0)
            qCDebug(lcCatalog) << "no list on screen to scroll";
        else
            qCWarning(lcCatalog) << "cannot scroll:" << m_scrollController.attachedCount() << "lists attached";
        return;
    }
    const double before = scroll->pixels();
    const double inside = scroll->viewportDimension();
    // Row 20 spans 640 to 672. In a view 320 high at offset 0 it lies below, and the list moves to
    // 672 - 320 = 352; from offset 700 it moves up to 640. A row fully in view causes no movement.
    const double top = position * itemHeight;
    const double bottom = (position + 1) * itemHeight;
    if (top < before)
        scroll->animateTo(top, scrollDurationMs);
    else if (bottom > before + inside)
        scroll->animateTo(bottom - inside, scrollDurationMs);
}

std::optional<QString> GroupListLogic::getCurOpenArticleId() const
{
    const TagLogic *current = m_bookLogic->curTagLogic().value();
    if (!current)
        return std::nullopt;
    return current->articleId();
}

// The node is taken by value because the coroutine needs its own copy across the wait.
QCoro::Task<> GroupListLogic::onTapNode(OvNode node)
{
    if (node.hasChild) {
        toggleNode(node.id);
        co_return;
    }
    // This object may be destroyed while the query runs, so no member may be used after the wait
    // until self is checked.
    QPointer<GroupListLogic> self(this);
    const std::optional<Article> article = co_await ArticleHelper::queryById(node.id);
    if (!self)
        co_return;
    if (!article || article->isDeleted()) {
        UiBridge::toast(QStringLiteral("文章不存在"));
        co_return;
    }
    switch (m_scene) {
    case CatalogScene::readerPage:
        // A CatalogView in sheet form on that logic closes itself on this signal, so the list does
        // not handle the sheet.
        Q_EMIT m_bookLogic->readerCatalogLogic()->readerArticleChosen(*article);
        break;
    case CatalogScene::editorPage:
        m_bookLogic->openTabPage(*article, false);
        break;
    case CatalogScene::bookPage:
        TaskUtils::fireAndForget(EditorPage::start(article->id), QStringLiteral("open the phone editor"));
        break;
    }
}

QCoro::Task<> GroupListLogic::onContextMenuNode(QPointer<QWidget> context, QPoint globalPos, OvNode node)
{
    if (m_scene == CatalogScene::readerPage)
        co_return;
    QPointer<GroupListLogic> self(this);
    // The book's logic is guarded separately, as it is handed on to the menu after the wait.
    QPointer<BookLogic> book(m_bookLogic);
    if (node.hasChild) {
        const std::optional<Volume> volume = co_await VolumeHelper::queryById(node.id);
        if (!self || !book)
            co_return;
        if (!volume || volume->isDeleted()) {
            UiBridge::toast(QStringLiteral("分卷不存在"));
            co_return;
        }
        // The widget may have gone during the query; then the menu is dropped without a message.
        if (context)
            VolumeContextMenu::show(context, globalPos, book, *volume);
        co_return;
    }
    const std::optional<Article> article = co_await ArticleHelper::queryById(node.id);
    if (!self || !book)
        co_return;
    if (!article || article->isDeleted()) {
        UiBridge::toast(QStringLiteral("文章不存在"));
        co_return;
    }
    if (context)
        ArticleContextMenu::show(context, globalPos, book, *article);
}

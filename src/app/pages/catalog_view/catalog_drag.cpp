/*
 * Keeps the state of the running drag in two observables shared by all lists, and turns it into
 * row looks and, on a drop, into a stored order. The calls run start, then enter and leave as the
 * pointer crosses rows, then onDrop with copies of both nodes, then end. Both lookOf and onDrop
 * ask accepts first, so a row shows a drop mark under the same rule that lets the drop through.
 * The actual storing branches on whether each node is a volume or an article.
 */
#include "pages/catalog_view/catalog_drag.h"

#include "core/helper/article_helper.h"
#include "core/helper/volume_helper.h"
#include "core/ui/failure_toast.h"
#include "pages/catalog_view/group_list_logic.h"

namespace {

// Chapters of a volume are indented by one row height past the volume's arrow.
constexpr int chapterIndent = 32;

template <typename Row> qsizetype indexOfRow(const QList<Row> &rows, const QString &id)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == id)
            return i;
    }
    return -1;
}

int indentOf(const SimpleArticle &target)
{
    return target.isNoVolume() ? 0 : chapterIndent;
}

} // namespace

Observable<std::optional<OvNode>> &CatalogDrag::dragNode()
{
    // A function-local static is made on first use and then shared by all callers, which is what
    // makes the drag state common to every list.
    static Observable<std::optional<OvNode>> value;
    return value;
}

Observable<std::optional<OvNode>> &CatalogDrag::targetNode()
{
    static Observable<std::optional<OvNode>> value;
    return value;
}

void CatalogDrag::start(const OvNode &node, GroupListLogic *list)
{
    dragNode().set(node);
    targetNode().set(std::nullopt);
    // Dragging a chapter or note, or passing no list, leaves the open volumes as they are.
    if (!node.hasChild || !list)
        return;
    // The ids are collected first, so the walk over the rows is finished before toggling changes
    // the tree.
    QStringList expanded;
    for (const OvNode &row : list->getNodes()) {
        if (row.hasChild && row.isExpand)
            expanded << row.id;
    }
    for (const QString &id : expanded)
        list->toggleNode(id);
}

void CatalogDrag::enter(const OvNode &row)
{
    if (dragNode().value())
        targetNode().set(row);
}

void CatalogDrag::leave(const OvNode &row)
{
    // The next row may have been entered before this one reports the leave.
    const std::optional<OvNode> &target = targetNode().value();
    if (target && target->id == row.id)
        targetNode().set(std::nullopt);
}

void CatalogDrag::end()
{
    dragNode().set(std::nullopt);
    targetNode().set(std::nullopt);
}

bool CatalogDrag::accepts(const OvNode &dragged, const OvNode &target)
{
    if (dragged.id == target.id)
        return false;
    // Here hasChild marks a volume, even one without chapters; whether it holds any is tested
    // separately through children.
    if (dragged.hasChild)
        return target.hasChild;
    const SimpleArticle *article = dragged.article();
    if (!article)
        return false;
    if (target.hasChild)
        return article->type == ArticleType::chapter;
    const SimpleArticle *other = target.article();
    return other && other->type == article->type;
}

DropLook CatalogDrag::lookOf(const OvNode &row, const QList<OvNode> &displayedRows)
{
    using Kind = DropLook::Kind;
    const std::optional<OvNode> &dragged = dragNode().value();
    if (!dragged)
        return {};
    if (row.id == dragged->id)
        return {Kind::Dragged};
    if (dragged->hasChild && !row.hasChild)
        return {Kind::Dimmed};
    const std::optional<OvNode> &target = targetNode().value();
    if (!target || target->id != row.id || !accepts(*dragged, row))
        return {};

    // The side of the line follows the displayed order: a row dragged from index 4 over index 1
    // gets the line on top, over index 6 at the bottom.
    const bool above = indexOfRow(displayedRows, row.id) < indexOfRow(displayedRows, dragged->id);
    if (dragged->hasChild)
        return {above ? Kind::LineTop : Kind::LineBottom};
    if (row.hasChild) {
        // The same test as in storeDrop: an open volume with chapters takes the chapter as its
        // first, otherwise as its last. Change both together, or the mark will promise another
        // place than the one stored.
        if (row.isExpand && !row.children.isEmpty())
            return {Kind::LineBottom, chapterIndent};
        return {Kind::Hover};
    }
    // Neither pointer is null here: accepts has already passed and the volume cases have returned.
    const SimpleArticle *from = dragged->article();
    const SimpleArticle *to = row.article();
    if (from->volumeId == to->volumeId)
        return {above ? Kind::LineTop : Kind::LineBottom, indentOf(*to)};
    // Coming from another volume, the chapter lands after the target wherever it was displayed, so
    // the line is at the bottom.
    return {Kind::LineBottom, indentOf(*to)};
}

namespace {

QCoro::Task<> storeDrop(OvNode dragged, OvNode target)
{
    if (dragged.hasChild) {
        const Volume *volume = dragged.volume();
        if (!volume)
            co_return;
        // Positions are looked up in a freshly read list, not on screen; a volume deleted
        // meanwhile gives -1 and ends the drop.
        QList<Volume> volumes = co_await VolumeHelper::queryListByBookId(volume->bookId);
        const qsizetype from = indexOfRow(volumes, dragged.id);
        const qsizetype to = indexOfRow(volumes, target.id);
        if (from < 0 || to < 0)
            co_return;
        // The volume takes the target's index: in A, B, C, moving 0 to 2 gives B, C, A, and moving
        // 2 to 0 gives C, A, B.
        volumes.move(from, to);
        co_await VolumeHelper::sort(volumes);
        co_return;
    }

    if (target.hasChild) {
        const std::optional<Article> article = co_await ArticleHelper::queryById(dragged.id);
        if (!article || article->isDeleted())
            co_return;
        const bool first = target.isExpand && !target.children.isEmpty();
        co_await ArticleHelper::moveToVolume(*article, target.id, first);
        co_return;
    }

    const SimpleArticle from = *dragged.article();
    const SimpleArticle to = *target.article();
    const bool otherVolume = from.volumeId != to.volumeId;
    if (otherVolume) {
        const std::optional<Article> article = co_await ArticleHelper::queryById(dragged.id);
        if (!article || article->isDeleted())
            co_return;
        co_await ArticleHelper::moveToVolume(*article, to.volumeId, false);
    }
    // Read after the move, so the list already holds the dragged chapter; read before it, a would
    // be -1 and the new place would not be stored.
    QList<Article> articles = co_await ArticleHelper::queryArticles(to.type, to.bookId, to.volumeId);
    const qsizetype a = indexOfRow(articles, dragged.id);
    const qsizetype b = indexOfRow(articles, target.id);
    if (a < 0 || b < 0)
        co_return;
    // From elsewhere the chapter stood last; it goes right after the target. Within one list it takes the
    // target's place, which puts it before a target above and after a target below.
    const qsizetype at = otherVolume ? b + 1 : b;
    // With X, Y, Z, D and D newly arrived, target X has b = 0, so D goes to 1: X, D, Y, Z. The
    // bound keeps b + 1 inside the list when the target is its last entry.
    articles.move(a, std::min(at, articles.size() - 1));
    co_await ArticleHelper::sort(articles);
}

} // namespace

QCoro::Task<> CatalogDrag::onDrop(OvNode dragged, OvNode target)
{
    // storeDrop dereferences article() on both nodes unchecked in its last branch, which relies on
    // this test.
    if (!accepts(dragged, target))
        co_return;
    // Nothing moves on screen before the change is stored: a drop that fails leaves the rows where they were
    // (what did get stored shows through its change event) and says why.
    try {
        co_await storeDrop(std::move(dragged), std::move(target));
    } catch (...) {
        FailureToast::show(QStringLiteral("移动失败"), std::current_exception());
    }
}

#include <QHash>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/helper/volume_helper.h"

QCoro::Task<QList<OvNode>> BookHelper::queryCatalogNodes(QString bookId, QStringList expandedIds)
{
    const QList<Volume> volumes = co_await VolumeHelper::queryListByBookId(bookId);
    // Every chapter of the book in one read, in catalogue order, grouped here by volume: the work grows with the
    // chapters, not with one query per volume. Chapters of a volume that is not listed (deleted) show nowhere.
    const QList<SimpleArticle> chapters
        = co_await AppDb::articleDao().querySimpleArticlesOfBook(ArticleType::chapter, bookId);
    QHash<QString, QList<OvNode>> byVolume;
    for (const SimpleArticle &chapter : chapters)
        byVolume[chapter.volumeId] << OvNode::articleNode(chapter);

    QList<OvNode> nodes;
    nodes.reserve(volumes.size() + byVolume.value(QString()).size());
    for (const Volume &volume : volumes)
        nodes << OvNode::volumeNode(volume, byVolume.take(volume.id), expandedIds.contains(volume.id));
    nodes << byVolume.take(QString());
    co_return nodes;
}

QCoro::Task<QList<OvNode>> BookHelper::queryRelateNodes(QString bookId)
{
    QList<OvNode> nodes;
    const QList<SimpleArticle> notes
        = co_await ArticleHelper::querySimpleArticles(ArticleType::relate, bookId, QString());
    for (const SimpleArticle &note : notes)
        nodes << OvNode::articleNode(note);
    co_return nodes;
}

QStringList BookHelper::getExpandNodeIds(const ObservableList<OvNode> &nodes)
{
    QStringList ids;
    for (const OvNode &node : nodes.value()) {
        if (node.isExpand)
            ids << node.id;
    }
    return ids;
}

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/helper/volume_helper.h"

QCoro::Task<QList<OvNode>> BookHelper::queryCatalogNodes(QString bookId, QStringList expandedIds)
{
    QList<OvNode> nodes;
    const QList<Volume> volumes = co_await VolumeHelper::queryListByBookId(bookId);
    for (const Volume &volume : volumes) {
        const QList<SimpleArticle> chapters
            = co_await ArticleHelper::querySimpleArticles(ArticleType::chapter, bookId, volume.id);
        QList<OvNode> children;
        children.reserve(chapters.size());
        for (const SimpleArticle &chapter : chapters)
            children << OvNode::articleNode(chapter);
        nodes << OvNode::volumeNode(volume, std::move(children), expandedIds.contains(volume.id));
    }
    const QList<SimpleArticle> loose
        = co_await ArticleHelper::querySimpleArticles(ArticleType::chapter, bookId, QString());
    for (const SimpleArticle &chapter : loose)
        nodes << OvNode::articleNode(chapter);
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

/*
 * Builds catalogue nodes from stored rows and derives changed copies of them. Copies share the row
 * holder, so a row set there shows in every copy, while flags and children belong to each copy.
 */
#include "core/beans/ov_node.h"

#include <algorithm>

OvNode OvNode::volumeNode(const Volume &volume, QList<OvNode> children, bool isExpand)
{
    OvNode node;
    node.id = volume.id;
    // Set for a volume without chapters too, since isVolume reads this flag and not the child
    // list.
    node.hasChild = true;
    node.isExpand = isExpand;
    node.data = std::make_shared<Observable<OvNodeData>>(OvNodeData(volume));
    node.children = std::move(children);
    return node;
}

OvNode OvNode::articleNode(const SimpleArticle &article)
{
    OvNode node;
    node.id = article.id;
    node.data = std::make_shared<Observable<OvNodeData>>(OvNodeData(article));
    return node;
}

SimpleArticle OvNode::simpleOf(const Article &article)
{
    SimpleArticle simple;
    simple.id = article.id;
    simple.name = article.name;
    simple.type = article.type;
    simple.bookId = article.bookId;
    simple.volumeId = article.volumeId;
    simple.wordsNumText = article.wordsNumText;
    simple.wordsNumAll = article.wordsNumAll;
    return simple;
}

const Volume *OvNode::volume() const
{
    // The pointer leads into the shared holder, so it should not be kept across a change of the
    // row.
    return data ? std::get_if<Volume>(&data->value()) : nullptr;
}

const SimpleArticle *OvNode::article() const
{
    return data ? std::get_if<SimpleArticle>(&data->value()) : nullptr;
}

bool OvNode::isChapter() const
{
    const SimpleArticle *a = article();
    return a && a->type == ArticleType::chapter;
}

bool OvNode::isRelate() const
{
    const SimpleArticle *a = article();
    return a && a->type == ArticleType::relate;
}

OvNode OvNode::withExpand(bool expand) const
{
    OvNode copy = *this;
    // A node that cannot have children stays collapsed even when asked to expand.
    copy.isExpand = hasChild && expand;
    return copy;
}

OvNode OvNode::withReversedChildren() const
{
    OvNode copy = *this;
    std::reverse(copy.children.begin(), copy.children.end());
    return copy;
}

bool OvNode::operator==(const OvNode &other) const
{
    // Holders are compared by pointer: two nodes built separately from the same row differ, while
    // copies stay equal after the row changes.
    return id == other.id && hasChild == other.hasChild && isExpand == other.isExpand && data == other.data
        && children == other.children;
}

#pragma once

#include <memory>
#include <variant>

#include <QList>
#include <QString>

#include "core/database/article/article.h"
#include "core/database/article/simple_article.h"
#include "core/database/volume/volume.h"
#include "core/utils/observable.h"

// The row a catalogue node stands for: a volume, or a chapter or related note without its text.
using OvNodeData = std::variant<Volume, SimpleArticle>;

// One node of a catalogue tree: a volume with its chapters as children, a chapter, or a related note. A node is
// a value that never changes once built; expanding a volume replaces its node by a copy.
struct OvNode
{
    QString id;
    bool hasChild = false;
    bool isExpand = false;
    // Shared by every copy of the node (the expanded copy, the reversed copy a list shows) for the life of the
    // tree: the open book's logic sets a changed row here so that one row redraws without a rebuild. GUI thread.
    std::shared_ptr<Observable<OvNodeData>> data;
    QList<OvNode> children;

    static OvNode volumeNode(const Volume &volume, QList<OvNode> children, bool isExpand);
    static OvNode articleNode(const SimpleArticle &article);
    // The catalogue form of a stored article.
    static SimpleArticle simpleOf(const Article &article);

    // The current row, or null when the node holds the other kind.
    const Volume *volume() const;
    const SimpleArticle *article() const;
    bool isVolume() const { return hasChild; }
    bool isChapter() const;
    bool isRelate() const;

    OvNode withExpand(bool expand) const;
    OvNode withReversedChildren() const;

    // Same node: same id, kind, state, row holder and children.
    bool operator==(const OvNode &other) const;
};

#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/beans/ov_node.h"
#include "core/utils/observable.h"
#include "pages/catalog_view/catalog_scene.h"
#include "pages/catalog_view/scroll_controller.h"

class BookLogic;
class QWidget;

// One list of a catalogue: which rows it shows and in which order, expanding and collapsing volumes, scrolling
// to a row, and what a tap or a right click on a row does in its scene. The tree it reads belongs to the book's
// logic and is shared by the lists of every scene, so a volume expanded in one is expanded in all. GUI thread.
class GroupListLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupListLogic)

public:
    // Every row is this high, so positions and scroll offsets need no layout.
    static constexpr double itemHeight = 32.0;
    static constexpr int scrollDurationMs = 10;

    GroupListLogic(ObservableList<OvNode> *nodes, CatalogScene scene, BookLogic *bookLogic, QObject *parent = nullptr);

    ObservableList<OvNode> &nodes() const { return *m_nodes; }
    CatalogScene scene() const { return m_scene; }
    BookLogic *bookLogic() const { return m_bookLogic; }
    ScrollController &scrollController() { return m_scrollController; }

    // The rows to show: each expanded volume followed by its chapters; reversed when the reverse setting is on,
    // except in the reading mode, with the chapters outside every volume still below the volumes.
    QList<OvNode> getNodes() const;
    // Expands or collapses the top-level node with that id (a chapter inside a volume is never found).
    void toggleNode(const QString &id);
    // Row index of the node, expanding the collapsed volume that holds it; -1 when it is not in the list.
    int getNodePosition(const QString &id);
    // Scrolls the least that brings the node's row into view.
    void animateToNode(const QString &id);
    // The article of the selected tab of the open book.
    std::optional<QString> getCurOpenArticleId() const;

    // A tap on a row: a volume expands or collapses, a chapter or note opens by the scene.
    QCoro::Task<> onTapNode(OvNode node);
    // A right click (on release) on a row: the menu of the row as stored now, while the row is still on screen.
    QCoro::Task<> onContextMenuNode(QPointer<QWidget> context, QPoint globalPos, OvNode node);

private:
    ObservableList<OvNode> *m_nodes = nullptr;
    CatalogScene m_scene = CatalogScene::bookPage;
    BookLogic *m_bookLogic = nullptr;
    ScrollController m_scrollController;
};

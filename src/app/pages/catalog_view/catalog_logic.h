#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "core/utils/observable.h"
#include "pages/catalog_view/catalog_scene.h"

class BookLogic;
class GroupListLogic;
class TabController;

// One catalogue of the open book in one place: its two lists (tab 0 the catalogue, tab 1 the related notes) and
// which of them is shown. Made and owned by the book's logic, one per scene. GUI thread.
class CatalogLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogLogic)

public:
    // How long a reveal waits after a change of tab, so that the list of the new tab is on screen.
    static constexpr int tabSwitchWaitMs = 100;

    CatalogLogic(BookLogic *bookLogic, CatalogScene scene, QObject *parent = nullptr);

    BookLogic *bookLogic() const { return m_bookLogic; }
    CatalogScene scene() const { return m_scene; }
    GroupListLogic *catalogListLogic();
    GroupListLogic *relateListLogic();
    // The tab shown.
    Observable<int> &tabIndex() { return m_tabIndex; }
    TabController *tabController() const { return m_tabController; }
    // In the reading mode's catalogue: the article of the page being read, set by the reading mode; its row is
    // marked.
    Observable<QString> &readerArticleId() { return m_readerArticleId; }

    // Shows the tab of the volume, chapter or related note and scrolls its row into view; an id that names no
    // node does nothing.
    QCoro::Task<> animateToNode(QString id);
    // Shows this catalogue as a bottom sheet (dark in the reading mode) and returns at once.
    void showDialog();

Q_SIGNALS:
    // In the reading mode's catalogue: the writer tapped a chapter; the sheet closes and the reading mode opens it.
    void readerArticleChosen(const Article &article);

private:
    BookLogic *m_bookLogic = nullptr;
    CatalogScene m_scene = CatalogScene::bookPage;
    GroupListLogic *m_catalogListLogic = nullptr;
    GroupListLogic *m_relateListLogic = nullptr;
    Observable<int> m_tabIndex{0};
    Observable<QString> m_readerArticleId;
    TabController *m_tabController = nullptr;
};

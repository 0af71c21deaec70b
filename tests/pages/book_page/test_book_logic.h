#pragma once

#include <memory>

#include <QObject>

struct BookFixture;

class TestBookLogic final : public QObject
{
    Q_OBJECT

public:
    TestBookLogic();
    ~TestBookLogic() override;

private slots:
    void init();
    void cleanup();

    void eleventhTabClosesTheFirst();
    void closeKeepsOrMovesSelection_data();
    void closeKeepsOrMovesSelection();
    void closeAllStoresEmptyKeys();
    void moveKeepsSelectedTab_data();
    void moveKeepsSelectedTab();
    void recoverReopensOnlyLiveTabsOfThisBook_data();
    void recoverReopensOnlyLiveTabsOfThisBook();
    void recoverWithNothingStoredWritesNothing();
    void syncClosesGoneTabsAndTakesOverNewerOnes();
    void changesOfThisBookReachTheTrees();
    void eventsOfAnotherBookChangeNothing();
    void deletedChapterClosesItsTab();
    void releaseDropsTabsAndKeepsStoredKeys();
    void findKeysOpenAndCloseTheBar_data();
    void findKeysOpenAndCloseTheBar();

private:
    std::unique_ptr<BookFixture> m_f;
};

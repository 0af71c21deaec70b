/*
 * Declares a Qt Test class whose private slots QTest::qExec runs one by one, with init and cleanup
 * around each run and a slot ending in _data supplying the rows for its namesake. The fixture is
 * only forward-declared, so constructor and destructor are defined in the source file.
 */
#pragma once

#include <memory>

#include <QObject>

struct DialogFixture;

class TestBookDialogs final : public QObject
{
    Q_OBJECT

public:
    TestBookDialogs();
    ~TestBookDialogs() override;

private slots:
    void init();
    void cleanup();

    void newBookProposesAuthorAndTag_data();
    void newBookProposesAuthorAndTag();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void newBookIsStoredOnTheShelf();
    void typingStopsAtTheLimits_data();
    void typingStopsAtTheLimits();
    void longerStoredTextsAreKept();
    void editWithoutCoverChangeKeepsThePath();
    void newCoverIsCopiedIntoTheCoverFolder();
    void editRereadsTheRow();
    void bookDeletedMeanwhileStaysDeleted();
    void doubleClickCreatesOneBook();
    void cancelChangesNothing();
    void deleteBookAsksFirst();
    void failedWritesSayWhyAndKeepTheDialog();
    void dissolveGroupPutsBooksOnTheShelf();
    void importAsksForAFile();
    void detailsShowTheBookInfo();

private:
    std::unique_ptr<DialogFixture> m_f;
};

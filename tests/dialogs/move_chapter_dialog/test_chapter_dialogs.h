/*
 * Declares the tests of the add and move chapter dialogs. Qt Test runs the private slots in
 * declared order, with init() and cleanup() around each row.
 */
#pragma once

#include <memory>

#include <QObject>

struct DialogFixture;
class AddChapterDialog;

class TestChapterDialogs final : public QObject
{
    Q_OBJECT

public:
    TestChapterDialogs();
    ~TestChapterDialogs() override;

private slots:
    void init();
    void cleanup();

    void addProposesTheNextNumberOfTheVolume_data();
    void addProposesTheNextNumberOfTheVolume();
    void addKeepsANameTheWriterTyped();
    void volumeListShowsTheChosenAndTheHovered();
    void addStoresLastAndRemembersTheVolume();
    void addRefusesAnEmptyNameAndDoubleClicks();
    void moveTakesTheChapterLastAndRemembersTheVolume();
    void failedWritesSayWhyAndKeepTheDialog();
    void moveOffersTheBooksVolumes_data();
    void moveOffersTheBooksVolumes();

private:
    /* Not a slot, so Qt Test does not run it as a test. */
    AddChapterDialog *openAdd();

    std::unique_ptr<DialogFixture> m_f;
};

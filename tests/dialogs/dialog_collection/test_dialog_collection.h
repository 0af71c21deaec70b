/*
 * Declares Qt Test slots for dialogs that delete, add a volume, check names and show details. Qt
 * Test runs a slot once per row of its _data namesake, where there is one.
 */
#pragma once

#include <memory>

#include <QObject>

struct DialogFixture;

class TestDialogCollection final : public QObject
{
    Q_OBJECT

public:
    TestDialogCollection();
    /* Needs the complete DialogFixture where it is defined, because m_f deletes one. */
    ~TestDialogCollection() override;

private slots:
    void init();
    void cleanup();

    void deleteDialogsNameTheKindAndBin_data();
    void deleteDialogsNameTheKindAndBin();
    void addVolumeProposesTheNextNumber_data();
    void addVolumeProposesTheNextNumber();
    void namesAreCheckedBeforeStoring_data();
    void namesAreCheckedBeforeStoring();
    void failedStoreSaysWhyAndKeepsTheDialog();
    void doubleConfirmCreatesOneRow();
    void newRelatedNoteStandsOutsideVolumes();
    void detailsShowTheRowInfo();

private:
    std::unique_ptr<DialogFixture> m_f;
};

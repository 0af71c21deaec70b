#pragma once

#include <QObject>

// A chapter whose save fails: the writer is told and the tab marked until a save is stored, the text is tried
// again by itself (and once stored shows as a keystroke's save shows), nothing closes over it without the writer's
// answer or before every text the question names is stored, and no other change of the chapter (a delete, a sync,
// a move, a replacement in the whole book) loses it.
class TestUnsavedChapter final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void failedSaveIsToldMarkedAndRetried_data();
    void failedSaveIsToldMarkedAndRetried();
    void closingOverAnUnsavedChapterAsks_data();
    void closingOverAnUnsavedChapterAsks();
    void keptTextSurvivesAnotherChangeOfItsChapter_data();
    void keptTextSurvivesAnotherChangeOfItsChapter();
    void retriedSaveUpdatesTheTab_data();
    void retriedSaveUpdatesTheTab();
    void questionStaysUntilEveryTextItNamesIsStored();
};

#pragma once

#include <QObject>

// A chapter whose save fails: the writer is told and the tab marked until a save is stored, the text is tried
// again by itself, and nothing closes over it without the writer's answer.
class TestUnsavedChapter final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void failedSaveIsToldMarkedAndRetried_data();
    void failedSaveIsToldMarkedAndRetried();
    void closingOverAnUnsavedChapterAsks_data();
    void closingOverAnUnsavedChapterAsks();
};

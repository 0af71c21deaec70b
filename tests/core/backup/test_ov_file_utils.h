/*
 * Declares two Qt Test classes, one feeding a backup parser from data tables and one importing
 * archives into a database. Qt Test runs init() and cleanup() around every test function and data
 * row.
 */
#pragma once

#include <memory>

#include <QObject>
#include <QStringList>

#include "support/db_fixture.h"
#include "support/recording_ui_bridge.h"

class TestOvBackupParser : public QObject
{
    Q_OBJECT

private slots:
    void splitLines_data();
    void splitLines();
    void decodeUtf8_data();
    void decodeUtf8();
};

class TestOvFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importCreatesRowsInFileOrder();
    void headerOnlyGivesAnEmptyBook();
    void bookNameWithSeparatorIsAlsoAChapter();
    void failuresAreReportedAndKeepWhatWasMade_data();
    void failuresAreReportedAndKeepWhatWasMade();
    void unsafeEntriesWriteNothingOutside();
    void eachFileIsStoredInOneBatch();
    void statisticsAreThoseOfTheTextSaves();
    void cancelDoesNothing();

private:
    QString archive(const QString &name) const;
    // Books, volumes and articles as one line each, in seq order.
    QStringList dump() const;

    // Members are destroyed in reverse order, so m_ui goes before this one if both are still set.
    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<UiRecorder> m_ui;
};

/*
 * Declares the Qt Test class for the dialog that exports or shares a book; Qt Test calls init()
 * and cleanup() around each test run, and the _data slot feeds rows to its namesake.
 */
#pragma once

#include <memory>

#include <QObject>

/* Incomplete here, so the destructor has to be defined where the full type is known. */
struct DialogFixture;

class TestExportOrShareBookDialog final : public QObject
{
    Q_OBJECT

public:
    TestExportOrShareBookDialog();
    ~TestExportOrShareBookDialog() override;

private slots:
    void init();
    void cleanup();

    void exportedFileMatchesGolden_data();
    void exportedFileMatchesGolden();
    void noTickIsRefused();
    void rowsFlipTheirTicks();
    void shareHandsTheFileToTheShareLayer();
    void failedWriteSaysSo();
    void cancelledSaveSavesNothing();
    void textStillBeingSavedIsExported();
    void emptyBookExportsAnEmptyText();

private:
    std::unique_ptr<DialogFixture> m_f;
};

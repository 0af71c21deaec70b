/*
 * Declares the shelf context menu tests, which share one window, database and recorder per run.
 */
#pragma once

#include <memory>

#include <QObject>

class DbFixture;
class TestWindow;
class UiRecorder;

class TestShelfContextMenu : public QObject
{
    Q_OBJECT

public:
    TestShelfContextMenu();
    ~TestShelfContextMenu() override;

private slots:
    void init();
    void cleanup();

    void entriesInOrder();
    void choosingAnEntryClosesTheMenuAndOpensItsLayer_data();
    void choosingAnEntryClosesTheMenuAndOpensItsLayer();

private:
    QString topLayer() const;

    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<UiRecorder> m_ui;
    /* Declared last, so it is also destroyed first if cleanup() has not already released it. */
    std::unique_ptr<TestWindow> m_window;
};

/*
 * Declares the tests for the shelf settings sheet, with the window and environment they rebuild
 * for each run.
 */
#pragma once

#include <memory>

#include <QObject>
#include <QPointer>

class ShelfSettingDialog;
class TestEnv;
class TestWindow;
class UiRecorder;

class TestShelfSettingDialog : public QObject
{
    Q_OBJECT

public:
    TestShelfSettingDialog();
    ~TestShelfSettingDialog() override;

private slots:
    void init();
    void cleanup();

    void shadowSwitchIsRefusedInClassicMode_data();
    void shadowSwitchIsRefusedInClassicMode();
    void ribbonSwitchesAlwaysStore();
    void rowsInOrderAndCancelCloses();
    void looksRight_data();
    void looksRight();

private:
    /* Opens the sheet and also stores it in m_dialog. */
    ShelfSettingDialog *open();

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<UiRecorder> m_ui;
    std::unique_ptr<TestWindow> m_window;
    /* Not an owner: it turns null by itself when the sheet is deleted, which the cancel test
       relies on. */
    QPointer<ShelfSettingDialog> m_dialog;
};

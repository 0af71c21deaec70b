/*
 * Declares a Qt Test class for the phone form of the editor settings, where the private slots run
 * as tests, init and cleanup surround each of them, and a slot ending in _data supplies the rows
 * for its namesake.
 */
#pragma once

#include <memory>

#include <QObject>

class TestEnv;
class TestWindow;
class UiRecorder;
class QWidget;

// The editor's phone-form pages: the settings page "更多设置".
class TestEditorPhonePages : public QObject
{
    Q_OBJECT

public:
    TestEditorPhonePages();
    ~TestEditorPhonePages() override;

private slots:
    void init();
    void cleanup();

    void settingPageMarksTheCardOfItsType_data();
    void settingPageMarksTheCardOfItsType();
    void choiceListStoresAndShowsTheValue_data();
    void choiceListStoresAndShowsTheValue();
    void switchesStoreAtOnce();
    void settingPageInLightAndDark();

private:
    template <typename T = QWidget> T *find(const QString &name) const;

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<UiRecorder> m_ui;
    std::unique_ptr<TestWindow> m_window;
};

/*
 * Declares the Qt Test class for update checks and downloads, with its fixtures and the records
 * that its tests compare.
 */
#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QStringList>

#include "core/config/app_update_utils.h"

class ServerFixture;
class UiRecorder;

class TestAppUpdateUtils : public QObject
{
    Q_OBJECT

public:
    TestAppUpdateUtils();
    ~TestAppUpdateUtils() override;

private slots:
    void init();
    void cleanup();

    void checkReportsOutcome_data();
    void checkReportsOutcome();
    void downloadVerifiesThenOpens();
    void badDownloadsNeverOpen_data();
    void badDownloadsNeverOpen();
    void checkDuringDownloadOpensTheInstallerOnce();
    void targetKeepsOnlyAPlainExtension_data();
    void targetKeepsOnlyAPlainExtension();

private:
    std::unique_ptr<ServerFixture> m_fixture;
    std::unique_ptr<UiRecorder> m_ui;
    /* Filled by the openers that init() installs. One test object serves all test functions, so
       init() clears both lists. */
    QStringList m_opened;
    QList<AppUpdateBean> m_dialogs;
};

#pragma once

#include <memory>

#include <QObject>
#include <QUrl>

class TestEnv;
class TestWindow;
class UiRecorder;

class TestOvShare final : public QObject
{
    Q_OBJECT

public:
    TestOvShare();
    ~TestOvShare() override;

public slots:
    // The file manager as the test sees it: file URLs opened by the share dialog land here.
    void openUrl(const QUrl &url) { m_opened << url; }

private slots:
    void init();
    void cleanup();

    void dialogNamesTheFile();
    void copyPathPutsItOnTheClipboard();
    void openFolderOpensItsFolder();
    void picturesInMemoryAreWrittenFirst();
    void missingFileIsRefused();

private:
    QString writeFile(const QString &name, const QByteArray &bytes) const;

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<UiRecorder> m_ui;
    std::unique_ptr<TestWindow> m_window;
    QList<QUrl> m_opened;
};

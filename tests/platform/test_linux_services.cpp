/*
 * Tests the Linux side of the platform services against real widgets and a private folder. Dialog
 * tests start a coroutine that opens a QFileDialog as a child of the test window, find it there,
 * accept or reject it as a user would, and then read the answer from a Pending. The other tests
 * drive the window manager through its states, sort addresses into web and other, read device
 * texts from files written beforehand and expect sign-in to be refused. init gives each run its
 * own TestEnv, whose root holds the test's working files.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "platform/file_dialog_folders.h"
#include "platform/linux/linux_device_info.h"
#include "platform/linux/linux_file_dialogs.h"
#include "platform/linux/linux_platform_sign_in.h"
#include "platform/linux/linux_url_opener.h"
#include "platform/linux/linux_window_manager.h"
#include "support/test_env.h"

class TestLinuxServices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileDialogsAnswerThroughTheirSignal();
    void fileDialogsOpenInTheUsersFoldersPerKind();
    void fileDialogsSpeakChineseAndShowTheirColumns();
    void windowManagerReportsStateChanges();
    void urlOpenerTakesOnlyWebAddresses_data();
    void urlOpenerTakesOnlyWebAddresses();
    void deviceInfoReadsTheFirmwareTables();
    void platformSignInIsUnavailable();

private:
    std::unique_ptr<TestEnv> m_env;
};

namespace {

// The outer optional stays empty until the dialog has answered; the inner one is empty when the
// user cancelled. A single optional could not tell waiting from cancelled.
template <typename T> struct Pending
{
    std::optional<std::optional<T>> value;
};

// Starts the dialog task without waiting; its answer lands in pending.
void start(QCoro::Task<std::optional<QString>> task, Pending<QString> &pending)
{
    // The task and the pointer are parameters, not captures: parameters are kept in the
    // coroutine's frame, while captures would die with the temporary lambda at the end of the
    // statement. The answer is written through a bare pointer, so pending must live until the
    // dialog has answered.
    [](QCoro::Task<std::optional<QString>> t, Pending<QString> *p) -> QCoro::Task<> {
        const std::optional<QString> result = co_await t;
        p->value = result;
    }(std::move(task), &pending);
}

} // namespace

void TestLinuxServices::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestLinuxServices::cleanup()
{
    m_env.reset();
}

void TestLinuxServices::fileDialogsAnswerThroughTheirSignal()
{
    QWidget window;
    window.show();
    LinuxFileDialogs dialogs(&window);

    Pending<QString> saved;
    start(dialogs.savePath(QStringLiteral("书.txt"), QStringLiteral("txt"), QStringLiteral("text/plain")), saved);
    QFileDialog *dialog = window.findChild<QFileDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QVERIFY(!saved.value.has_value());
    // The chosen name has no extension; the answer must come back with .txt added.
    const QString target = QDir(m_env->root()).filePath(QStringLiteral("导出"));
    dialog->selectFile(target);
    // accept is protected in QFileDialog but public in QDialog, so the call goes through the base
    // and still reaches the override.
    static_cast<QDialog *>(dialog)->accept();
    QTRY_VERIFY(saved.value.has_value());
    QCOMPARE(saved.value->value_or(QString()), target + QStringLiteral(".txt"));

    Pending<QString> opened;
    start(dialogs.openFile(QStringLiteral("选择备份文件"), {QStringLiteral("ov")}), opened);
    QTRY_VERIFY(window.findChild<QFileDialog *>() && window.findChild<QFileDialog *>()->isVisible());
    window.findChild<QFileDialog *>()->reject();
    QTRY_VERIFY(opened.value.has_value());
    QVERIFY(!opened.value->has_value());
    QTRY_VERIFY(!window.findChild<QFileDialog *>());
}

void TestLinuxServices::fileDialogsOpenInTheUsersFoldersPerKind()
{
    // HOME belongs to the whole process, so its old value is kept and put back at the end. The
    // remembered folders are reset after both changes, so that no path carries over from one home
    // to the other.
    const QByteArray oldHome = qgetenv("HOME");
    const QString home = QDir(m_env->root()).filePath(QStringLiteral("家"));
    QVERIFY(QDir().mkpath(home));
    qputenv("HOME", home.toUtf8());
    FileDialogFolders::reset();
    QWidget window;
    window.show();
    LinuxFileDialogs dialogs(&window);
    const auto shown = [&window]() -> QFileDialog * {
        QFileDialog *dialog = window.findChild<QFileDialog *>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    };
    const auto folderOf = [](QFileDialog *dialog) { return dialog ? dialog->directory().absolutePath() : QString(); };

    // Without a documents folder: the home folder, and the name field holds the name alone.
    Pending<QString> saved;
    start(dialogs.savePath(QStringLiteral("书.txt"), QStringLiteral("txt"), QStringLiteral("text/plain")), saved);
    QTRY_VERIFY(shown());
    QCOMPARE(folderOf(shown()), home);
    auto *name = shown()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("书.txt"));
    const QString chosen = QDir(home).filePath(QStringLiteral("导出"));
    QVERIFY(QDir().mkpath(chosen));
    shown()->selectFile(QDir(chosen).filePath(QStringLiteral("书.txt")));
    static_cast<QDialog *>(shown())->accept();
    QTRY_VERIFY(saved.value.has_value());
    // Waits until the dialog is gone, not only answered; otherwise the next search could find the
    // old one.
    QTRY_VERIFY(!window.findChild<QFileDialog *>());

    // The same kind opens where the last one was chosen; other kinds in the documents folder once it exists, and
    // pictures in the pictures folder.
    QVERIFY(QDir().mkpath(QDir(home).filePath(QStringLiteral("Documents"))));
    const QString documents = QDir(home).filePath(QStringLiteral("Documents"));
    const QString pictures = QDir(home).filePath(QStringLiteral("Pictures"));
    QVERIFY(QDir().mkpath(pictures));
    Pending<QString> again;
    start(dialogs.savePath(QStringLiteral("书.txt"), QStringLiteral("txt"), QStringLiteral("text/plain")), again);
    QTRY_VERIFY(shown());
    // The documents folder exists by now, yet the folder of the last accepted save wins for this
    // kind of file.
    QCOMPARE(folderOf(shown()), chosen);
    shown()->reject();
    QTRY_VERIFY(again.value.has_value());
    QTRY_VERIFY(!window.findChild<QFileDialog *>());
    Pending<QString> opened;
    start(dialogs.openFile(QStringLiteral("选择备份文件"), {QStringLiteral("ov")}), opened);
    QTRY_VERIFY(shown());
    QCOMPARE(folderOf(shown()), documents);
    shown()->reject();
    QTRY_VERIFY(opened.value.has_value());
    QTRY_VERIFY(!window.findChild<QFileDialog *>());
    Pending<QString> picture;
    start(dialogs.openImage(QStringLiteral("选择图片")), picture);
    QTRY_VERIFY(shown());
    QCOMPARE(folderOf(shown()), pictures);
    shown()->reject();
    QTRY_VERIFY(picture.value.has_value());
    qputenv("HOME", oldHome);
    FileDialogFolders::reset();
}

// The export's filter offers the extension it writes; folders are called so in Chinese; no column is cut.
void TestLinuxServices::fileDialogsSpeakChineseAndShowTheirColumns()
{
    const QString folder = QDir(m_env->root()).filePath(QStringLiteral("导出"));
    // One folder and one file: the folder gives the type column a text to check, and the wait for
    // two rows further down relies on this count.
    QVERIFY(QDir().mkpath(QDir(folder).filePath(QStringLiteral("第一卷"))));
    QFile file(QDir(folder).filePath(QStringLiteral("书.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QWidget window;
    window.resize(1280, 800);
    window.show();
    LinuxFileDialogs dialogs(&window);
    Pending<QString> saved;
    start(dialogs.savePath(QStringLiteral("书.txt"), QStringLiteral("txt"), QStringLiteral("text/plain")), saved);
    QFileDialog *dialog = window.findChild<QFileDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->nameFilters().size(), 1);
    QVERIFY2(dialog->nameFilters().constFirst().endsWith(QStringLiteral(" (*.txt)")),
        qPrintable(dialog->nameFilters().constFirst()));
    dialog->setDirectory(folder);
    auto *model = dialog->findChild<QFileSystemModel *>();
    QVERIFY(model);
    // Column 2 of QFileSystemModel is the type. The model reads folders in the background, so the
    // text is awaited, not read once.
    const QModelIndex sub = model->index(QDir(folder).filePath(QStringLiteral("第一卷")), 2);
    QTRY_COMPARE(sub.data().toString(), QStringLiteral("文件夹"));
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QTRY_VERIFY(model->rowCount(model->index(folder)) == 2);
    QHeaderView *header = view->header();
    const int columns = model->columnCount();
    QCOMPARE(columns, 4);
    QTRY_VERIFY(header->length() <= view->viewport()->width());
    // The name column, 0, is left out of this check. The others must be at least as wide as their
    // cells ask for and as their title.
    for (int column = 1; column < columns; ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // sizeHintForColumn is protected in QTreeView and public in its base, hence the cast.
        QVERIFY2(header->sectionSize(column) >= static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column)
                && header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(title),
            qPrintable(QStringLiteral("%1: %2").arg(title).arg(header->sectionSize(column))));
    }
    dialog->grab().save(
        QDir(TestEnv::outputDir(QStringLiteral("platform"))).filePath(QStringLiteral("save_dialog.png")));
    // Closing the dialog lets the waiting coroutine finish while saved still exists to take its
    // answer.
    dialog->reject();
    QTRY_VERIFY(saved.value.has_value());
}

void TestLinuxServices::windowManagerReportsStateChanges()
{
    QWidget window;
    LinuxWindowManager manager(&window);
    QSignalSpy resized(&manager, &WindowManagerService::resized);
    QSignalSpy maximized(&manager, &WindowManagerService::maximized);
    QSignalSpy unmaximized(&manager, &WindowManagerService::unmaximized);
    QSignalSpy entered(&manager, &WindowManagerService::enteredFullScreen);
    QSignalSpy left(&manager, &WindowManagerService::leftFullScreen);

    // Applying the options must not show the window. The checks below tie the first size to the
    // opening size and the second to the smallest one.
    manager.setOptions({QSize(900, 600), QSize(700, 400), true, false, true});
    QVERIFY(!manager.isVisible());
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.minimumSize(), QSize(700, 400));
    manager.show();
    QTRY_VERIFY(manager.isVisible());
    QCOMPARE(manager.size(), QSize(900, 600));
    manager.maximize();
    // The window system can answer a state change later, so each step waits for its one signal
    // before the next request is sent.
    QTRY_COMPARE(maximized.count(), 1);
    manager.unmaximize();
    QTRY_COMPARE(unmaximized.count(), 1);
    manager.setFullScreen(true);
    QTRY_COMPARE(entered.count(), 1);
    QVERIFY(manager.isFullScreen());
    manager.setFullScreen(false);
    QTRY_COMPARE(left.count(), 1);
    QVERIFY(resized.count() >= 1);
}

void TestLinuxServices::urlOpenerTakesOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("https") << QStringLiteral("https://example.org/page/agreement.html") << true;
    QTest::newRow("http, capitals") << QStringLiteral("HTTP://example.org/") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    // Three slashes leave the host empty, and a web scheme alone is not enough.
    QTest::newRow("no host") << QStringLiteral("https:///path") << false;
    QTest::newRow("custom scheme") << QStringLiteral("plumeo://open") << false;
}

void TestLinuxServices::urlOpenerTakesOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, web);
    const QUrl url(address);
    // Addresses that count as web are only classified here; opening them could start a browser
    // during the test.
    QCOMPARE(UrlOpenerService::isWebUrl(url), web);
    // Refused addresses are never handed to the desktop.
    if (!web)
        QVERIFY(!LinuxUrlOpener().openUrl(url));
}

void TestLinuxServices::deviceInfoReadsTheFirmwareTables()
{
    const QDir dmi(m_env->root());
    for (const auto &[name, text] :
        {std::pair{"sys_vendor", "  Plumeo Works\n"}, std::pair{"product_name", "Desk 7\n"}}) {
        // The file is closed at the end of each turn, when its object goes, so the texts are
        // written out before they are read. The leading spaces and the line breaks must be trimmed
        // from the answer.
        QFile file(dmi.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const DeviceInfo info = LinuxDeviceInfo(dmi.path()).deviceInfo();
    QCOMPARE(info.manufacturer, QStringLiteral("Plumeo Works"));
    QCOMPARE(info.model, QStringLiteral("Desk 7"));
    QVERIFY(!info.systemName.isEmpty());
    QVERIFY(!info.systemVersion.isEmpty());
    // Missing tables leave the two texts empty.
    const DeviceInfo bare = LinuxDeviceInfo(dmi.filePath(QStringLiteral("none"))).deviceInfo();
    QCOMPARE(bare.manufacturer, QString());
    QCOMPARE(bare.model, QString());
}

void TestLinuxServices::platformSignInIsUnavailable()
{
    LinuxPlatformSignIn signIn;
    QVERIFY(!signIn.isAvailable());
    // await passes on the exception that the task ended with, so the refusal shows as a throw and
    // not as an empty result.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(signIn.signIn(QStringLiteral("state"))));
}

QTEST_MAIN(TestLinuxServices)
#include "test_linux_services.moc"

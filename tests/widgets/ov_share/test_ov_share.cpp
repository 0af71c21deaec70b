/*
 * Tests the share dialog from the outside: each case shares something, finds the dialog on the
 * navigator and presses its buttons. The share runs as a detached coroutine, since it finishes
 * only after the dialog is answered, and a shared flag tells the test when that happens. File URLs
 * go to the test object instead of the desktop, and UiRecorder logs toasts, so every side effect
 * can be compared. init builds a fresh environment and window for each case.
 */
#include "test_ov_share.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>

#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"
#include "support/recording_ui_bridge.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_share/ov_share_dialog.h"
#include "widgets/ov_share/ov_share_service.h"
#include "widgets/ov_text/ov_text.h"

namespace {

// Takes the task by value so that this coroutine owns it while suspended. If the task throws, the
// flag stays false.
QCoro::Task<> markDone(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}

std::shared_ptr<bool> share(QList<ShareItem> items, QString text)
{
    auto done = std::make_shared<bool>(false);
    TaskUtils::fireAndForget(
        markDone(OvShareService().share(std::move(items), std::move(text)), done), QStringLiteral("share under test"));
    return done;
}

// Settles the window first so that a dialog pushed by the share has arrived. Returns null when
// there is no route or its content is another widget, such as the plain page from init.
OvShareDialog *topDialog(TestWindow &window)
{
    TestWindow::settle();
    OvRoute *route = window.navigator()->topRoute();
    return route ? qobject_cast<OvShareDialog *>(route->content()) : nullptr;
}

// A missing button records a failure but returns only from this helper. The caller goes on and
// then usually fails as well, waiting for the share to finish.
void press(QWidget *inside, const QString &objectName)
{
    QWidget *button = inside->findChild<QWidget *>(objectName);
    QVERIFY2(button, qPrintable(objectName));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

// Defined here, where the types held by the unique_ptr members are complete; the header only
// forward-declares them.
TestOvShare::TestOvShare() = default;
TestOvShare::~TestOvShare() = default;

void TestOvShare::init()
{
    m_env = std::make_unique<TestEnv>();
    PathUtils::init();
    m_ui = std::make_unique<UiRecorder>();
    m_window = std::make_unique<TestWindow>(QSize(800, 600));
    m_window->navigator()->pushPage(new QWidget);
    TestWindow::settle();
    m_opened.clear();
    // The slot is looked up by its name at run time, so renaming openUrl would not be caught by
    // the compiler.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
}

void TestOvShare::cleanup()
{
    // The handler goes first, then the objects in the reverse of the order init made them.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    m_window.reset();
    m_ui.reset();
    m_env.reset();
}

// The name may contain folders, as in "sub/b.txt", which are created first. A file that can't be
// opened is not reported here: the path is returned all the same.
QString TestOvShare::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = QDir(PathUtils::tempDir()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestOvShare::dialogNamesTheFile()
{
    const QString path = writeFile(QStringLiteral("小书 - 作者.txt"), "text");
    const std::shared_ptr<bool> done = share({ShareItem::file(path)}, QStringLiteral("分享 - 小书 - 作者.txt"));
    OvShareDialog *dialog = topDialog(*m_window);
    QVERIFY(dialog);
    QCOMPARE(dialog->paths(), QStringList{path});
    QCOMPARE(dialog->findChild<OvText *>(QStringLiteral("shareFileName"))->text(), QStringLiteral("小书 - 作者.txt"));
    QCOMPARE(dialog->findChild<OvText *>(QStringLiteral("shareFileFolder"))->text(),
        QDir::toNativeSeparators(PathUtils::tempDir()));
    // The share must still be pending while its dialog is open; confirming is what ends it, with
    // nothing opened and no toast.
    QVERIFY(!*done);
    press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_ui->log().isEmpty());
}

void TestOvShare::copyPathPutsItOnTheClipboard()
{
    const QString path = writeFile(QStringLiteral("a.txt"), "a");
    const std::shared_ptr<bool> done = share({ShareItem::file(path)}, QStringLiteral("分享 - a.txt"));
    OvShareDialog *dialog = topDialog(*m_window);
    QVERIFY(dialog);
    press(dialog, QStringLiteral("shareCopyPath"));
    QTRY_VERIFY(*done);
    QCOMPARE(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(path));
    QCOMPARE(m_ui->log(), QStringList{QStringLiteral("toast:已复制文件路径")});
    QVERIFY(m_opened.isEmpty());
}

void TestOvShare::openFolderOpensItsFolder()
{
    // The subfolder sets the file's own folder apart from the temporary folder, so opening the
    // latter would fail the comparison.
    const QString path = writeFile(QStringLiteral("sub/b.txt"), "b");
    const std::shared_ptr<bool> done = share({ShareItem::file(path)}, QStringLiteral("分享 - b.txt"));
    OvShareDialog *dialog = topDialog(*m_window);
    QVERIFY(dialog);
    press(dialog, QStringLiteral("shareOpenFolder"));
    QTRY_VERIFY(*done);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absolutePath())});
}

void TestOvShare::picturesInMemoryAreWrittenFirst()
{
    // The length is three raw bytes plus the eight of " picture".
    const QByteArray bytes("\xFF\xD8\xFF picture", 11);
    const std::shared_ptr<bool> done = share({ShareItem::data(bytes, QStringLiteral("jpg"))}, QStringLiteral("分享"));
    OvShareDialog *dialog = topDialog(*m_window);
    QVERIFY(dialog);
    QCOMPARE(dialog->paths().size(), 1);
    const QString written = dialog->paths().first();
    QVERIFY2(written.startsWith(QDir(PathUtils::tempDir()).filePath(QStringLiteral("share/"))), qPrintable(written));
    QVERIFY(written.endsWith(QStringLiteral(".jpg")));
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
}

void TestOvShare::missingFileIsRefused()
{
    bool refused = false;
    try {
        // Awaited directly rather than through share(), so that the exception reaches this test
        // instead of ending in the detached task.
        await(OvShareService().share({ShareItem::file(QStringLiteral("/nonexistent/x.txt"))}, QString()));
    } catch (const std::exception &) {
        refused = true;
    }
    QVERIFY(refused);
    QVERIFY(!topDialog(*m_window));
}

/*
 * Checks the update dialog's percentage text and how its footer follows the state of a download.
 * The test sets the status and progress values of AppUpdateUtils itself, so no download runs, and
 * watches child widgets appear and vanish by object name. Those values are shared by the whole
 * process, so they are set to Ready and zero before the dialog opens and again at the end.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/config/app_update_utils.h"
#include "dialogs/app_update_dialog/app_update_dialog.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"

class TestAppUpdateDialog : public QObject
{
    Q_OBJECT

private slots:
    void percentText_data();
    void percentText();
    void footerFollowsTheDownload();
};

void TestAppUpdateDialog::percentText_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("text");
    // The progress is a fraction, shown as a percentage with two decimals: 0.12345 is 12.345
    // percent and reads 12.35%. Values above 1 stop at 100.00%.
    QTest::newRow("start") << 0.0 << QStringLiteral("0.00%");
    QTest::newRow("middle") << 0.12345 << QStringLiteral("12.35%");
    QTest::newRow("done") << 1.0 << QStringLiteral("100.00%");
    QTest::newRow("over") << 1.5 << QStringLiteral("100.00%");
}

void TestAppUpdateDialog::percentText()
{
    QFETCH(double, progress);
    QFETCH(QString, text);
    QCOMPARE(AppUpdateDialog::percentText(progress), text);
}

void TestAppUpdateDialog::footerFollowsTheDownload()
{
    TestEnv env;
    TestWindow window(QSize(1050, 720));
    AppUpdateUtils::status().set(DownloadStatus::Ready);
    AppUpdateUtils::progress().set(0);

    AppUpdateBean bean;
    bean.version = QStringLiteral("2.1.0");
    bean.size = QStringLiteral("85.3MB");
    bean.info = QStringLiteral("1. 修复问题\n2. 新的主题");
    // The task is kept but not awaited, because the dialog has to stay open while the test works
    // on it.
    auto task = AppUpdateDialog::show(bean);
    TestWindow::settle();

    auto *dialog = window.window()->findChild<AppUpdateDialog *>(QStringLiteral("appUpdateDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->findChild<QLabel *>(QStringLiteral("appUpdateTitle")));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("appUpdateTitle"))->text(), QStringLiteral("发现新版本v2.1.0"));
    QTRY_VERIFY(dialog->findChild<QPushButton *>(QStringLiteral("appUpdateLater")));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("appUpdatePercent"))->text(), QStringLiteral("0.00%"));
    QCOMPARE(
        dialog->findChild<QPushButton *>(QStringLiteral("appUpdateConfirm"))->text(), AppUpdateUtils::getConfirmText());

    // While downloading "以后再说" goes and the percentage follows the progress.
    AppUpdateUtils::status().set(DownloadStatus::Downloading);
    AppUpdateUtils::progress().set(0.5);
    // findChild() finds hidden widgets as well, so the button has to be removed, not just hidden.
    QTRY_VERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("appUpdateLater")));
    QTRY_COMPARE(dialog->findChild<QLabel *>(QStringLiteral("appUpdatePercent"))->text(), QStringLiteral("50.00%"));

    TestWindow::settle();
    const QString out = TestEnv::outputDir(QStringLiteral("app_update_dialog"));
    window.window()->grab().save(out + QStringLiteral("/downloading.png"));

    // A failed download brings it back; it closes the dialog and nothing else.
    AppUpdateUtils::status().set(DownloadStatus::Fail);
    QTRY_VERIFY(dialog->findChild<QPushButton *>(QStringLiteral("appUpdateLater")));
    // Becomes null once the dialog is deleted, so the wait below covers its destruction and not
    // merely its closing.
    QPointer<AppUpdateDialog> guard(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("appUpdateLater")), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    AppUpdateUtils::status().set(DownloadStatus::Ready);
    AppUpdateUtils::progress().set(0);
}

// Gives this test a program of its own. The moc include has to follow because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(TestAppUpdateDialog)
#include "test_app_update_dialog.moc"

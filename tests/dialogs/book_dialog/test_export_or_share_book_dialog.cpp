/*
 * Checks how a book is exported to or shared as a text file, down to the bytes written. Tests
 * replace the platform's save dialog or share service with scripted ones, which must be registered
 * in PlatformServices before the dialog is confirmed. The dialog then runs as a detached
 * coroutine, and a shared flag tells when it is finished. The result is compared with golden
 * files, and cleanup removes the scripted services so that none serves a later test.
 */
#include "test_export_or_share_book_dialog.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/export_or_share_book_dialog.h"
#include "dialogs/dialog_fixture.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"
#include "platform/share_service.h"
#include "widgets/ov_item/ov_item.h"

namespace {

// Answers the save dialog: a path in the folder under the suggested name, or none (the writer cancelled).
class ScriptedSave final : public FileDialogService
{
public:
    QString folder;
    bool cancel = false;
    // Holds one name for each time a save path was asked for, so its size also tells whether the
    // dialog was reached at all.
    QStringList suggested;

    // Only saving is scripted; both open dialogs answer as if they had been cancelled.
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openImage(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> savePath(QString name, QString, QString) override
    {
        // Noted before the cancel check, so a cancelled save still shows which name was proposed.
        suggested << name;
        if (cancel)
            co_return std::nullopt;
        co_return QDir(folder).filePath(name);
    }
};

// Keeps what it was handed, the bytes of each file included, as they stood when they were shared.
class RecordingShare final : public ShareService
{
public:
    // Paths and contents grow together, one entry per shared file, so the same index belongs to
    // the same file; texts gets one entry per call.
    QStringList paths;
    QList<QByteArray> contents;
    QStringList texts;

    QCoro::Task<> share(QList<ShareItem> items, QString text) override
    {
        for (const ShareItem &item : items) {
            paths << item.path;
            // Read at once, during the call, so the recorded bytes do not depend on what becomes
            // of the file afterwards. An unreadable file adds an empty entry, which keeps the two
            // lists in step.
            QFile file(item.path);
            contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        texts << text;
        co_return;
    }
};

// Takes its arguments by value, since the coroutine outlives the call to start() that created it.
QCoro::Task<> markDone(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}

std::shared_ptr<bool> start(QCoro::Task<> task)
{
    auto done = std::make_shared<bool>(false);
    TaskUtils::fireAndForget(markDone(std::move(task), done), QStringLiteral("export under test"));
    return done;
}

// A missing or unreadable file gives the same empty result as an empty one, so callers who care
// about the difference must check for the file themselves.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Byte for byte against tests/data/book_dialog/<name>; the output stays under the build folder for a diff.
void compareWithGolden(const QByteArray &actual, const QString &name)
{
    const QString out = QDir(TestEnv::outputDir(QStringLiteral("book_dialog"))).filePath(name);
    QFile file(out);
    // Truncated on opening, so several rows that share a golden name overwrite one another's
    // output and the last one run remains. A failing QVERIFY leaves only this helper; the calling
    // test goes on, although it is already marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(actual);
    // Closed before comparing, so the complete output is on disk when the paths are printed for a
    // diff.
    file.close();
    const QString golden = QDir(TestEnv::dataDir(QStringLiteral("book_dialog"))).filePath(name);
    const QByteArray expected = readAll(golden);
    // An empty golden file counts as missing, which is why the export of an empty book is checked
    // by file size and not through this helper.
    QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("golden file missing: ") + name));
    if (actual != expected)
        qWarning().noquote() << "diff" << out << golden;
    QCOMPARE(actual, expected);
}

void writeRow(const Book &book)
{
    await(AppDb::run([book](QSqlDatabase &db) { RowSql::write(db, book); }));
}

} // namespace

// Defined where DialogFixture is a complete type, as its owning pointer requires.
TestExportOrShareBookDialog::TestExportOrShareBookDialog() = default;
TestExportOrShareBookDialog::~TestExportOrShareBookDialog() = default;

void TestExportOrShareBookDialog::init()
{
    m_f = std::make_unique<DialogFixture>();
}

void TestExportOrShareBookDialog::cleanup()
{
    // Both services are removed after every test, including those that registered only one or
    // neither.
    PlatformServices::remove<FileDialogService>();
    PlatformServices::remove<ShareService>();
    m_f.reset();
}

// The first two columns are the ticks to set. Three rows with different book names share
// exportBoth.txt, so the name of the book affects the file name but must not show up in the text.
void TestExportOrShareBookDialog::exportedFileMatchesGolden_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<QString>("bookName");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("golden");

    QTest::newRow("both ticked") << true << true << "小书"
                                 << "小书 - 作者.txt"
                                 << "exportBoth.txt";
    QTest::newRow("only chapters") << true << false << "小书"
                                   << "小书 - 作者.txt"
                                   << "exportText.txt";
    QTest::newRow("only notes") << false << true << "小书"
                                << "小书 - 作者.txt"
                                << "exportNotes.txt";
    // A slash or colon cannot stand in a file name on every platform, so their full-width forms
    // are expected in its place.
    QTest::newRow("slash and colon in the name") << true << true << "上/下:篇"
                                                 << "上／下：篇 - 作者.txt"
                                                 << "exportBoth.txt";
    // Too long for the file system: cut to 240 bytes of UTF-8 (80 characters of three bytes), and the save
    // still succeeds.
    QTest::newRow("name too long") << true << true << QString(200, QChar(0x4E66)) << QString(80, QChar(0x4E66)) + ".txt"
                                   << "exportBoth.txt";
}

void TestExportOrShareBookDialog::exportedFileMatchesGolden()
{
    QFETCH(bool, text);
    QFETCH(bool, notes);
    QFETCH(QString, bookName);
    QFETCH(QString, fileName);
    QFETCH(QString, golden);
    auto save = std::make_shared<ScriptedSave>();
    save->folder = m_f->book->db->env().root();
    PlatformServices::put<FileDialogService>(save);
    Book book = m_f->book->small.book;
    book.name = bookName;
    // The new name goes into the row as well as into the copy passed to show(), so both agree
    // whichever one the dialog uses.
    writeRow(book);

    const std::shared_ptr<bool> done = start(ExportOrShareBookDialog::show(book, false));
    auto *dialog = m_f->top<ExportOrShareBookDialog>();
    QVERIFY(dialog);
    QVERIFY(!dialog->isShareMode());
    // Both ticks start out set; the row's own choice is applied afterwards.
    QVERIFY(dialog->textTick()->value());
    QVERIFY(dialog->notesTick()->value());
    dialog->textTick()->set(text);
    dialog->notesTick()->set(notes);
    // The generated text is checked before anything is saved, which tells a fault in building the
    // text from one in writing the file.
    QCOMPARE(await(dialog->generateBookText()).toUtf8(),
        readAll(QDir(TestEnv::dataDir(QStringLiteral("book_dialog"))).filePath(golden)));
    m_f->book->ui.bridge().log.clear();
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
    QCOMPARE(m_f->layers(), 1);

    // In the row with the 200-character name the cut takes off the author too: 80 characters of 3
    // bytes make 240, and ".txt" brings the whole to 244 bytes.
    QCOMPARE(save->suggested, QStringList{fileName});
    compareWithGolden(readAll(QDir(save->folder).filePath(save->suggested.first())), golden);
    QCOMPARE(m_f->book->ui.log(), QStringList{QStringLiteral("toast:保存成功")});
}

// Confirming with nothing ticked must only show a message: the dialog stays open, and no save path
// is asked for.
void TestExportOrShareBookDialog::noTickIsRefused()
{
    auto save = std::make_shared<ScriptedSave>();
    save->folder = m_f->book->db->env().root();
    PlatformServices::put<FileDialogService>(save);
    start(ExportOrShareBookDialog::show(m_f->book->small.book, false));
    auto *dialog = m_f->top<ExportOrShareBookDialog>();
    QVERIFY(dialog);
    dialog->textTick()->set(false);
    dialog->notesTick()->set(false);
    m_f->book->ui.bridge().log.clear();
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    // Lets pending work run, so a save dialog opened by mistake would be noticed below.
    BookFixture::settle();
    QCOMPARE(m_f->book->ui.log(), QStringList{QStringLiteral("toast:请选择至少一项")});
    QCOMPARE(m_f->top<ExportOrShareBookDialog>(), dialog);
    QVERIFY(save->suggested.isEmpty());

    // Ticking one afterwards goes on as usual.
    dialog->notesTick()->set(true);
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(int(save->suggested.size()), 1);
    compareWithGolden(readAll(QDir(save->folder).filePath(save->suggested.first())), QStringLiteral("exportNotes.txt"));
}

// Starts with both ticks set and presses text, notes, text. Each press must flip its own tick
// only, so the text tick ends up set again.
void TestExportOrShareBookDialog::rowsFlipTheirTicks()
{
    start(ExportOrShareBookDialog::show(m_f->book->small.book, true));
    auto *dialog = m_f->top<ExportOrShareBookDialog>();
    QVERIFY(dialog);
    auto pressRow = [&](const QString &name) {
        // Run before every click so that the layout is up to date and the click position falls on
        // the row.
        TestWindow::settle();
        auto *row = dialog->findChild<OvItem *>(name);
        // Inside a lambda this returns from the lambda only; the test carries on to its next
        // check.
        QVERIFY2(row, qPrintable(name));
        // The click goes to the row's first child widget if there is one, since a simulated click
        // is delivered straight to the widget it names.
        QWidget *box = row->findChild<QWidget *>();
        QTest::mouseClick(box ? box : row, Qt::LeftButton, {}, QPoint(20, 20));
    };
    pressRow(QStringLiteral("exportTextRow"));
    QVERIFY(!dialog->textTick()->value());
    QVERIFY(dialog->notesTick()->value());
    pressRow(QStringLiteral("exportNotesRow"));
    QVERIFY(!dialog->notesTick()->value());
    pressRow(QStringLiteral("exportTextRow"));
    QVERIFY(dialog->textTick()->value());
}

// Sharing asks for no path: the file is written to the temporary folder under the same name an
// export would suggest, and that name is repeated in the accompanying text.
void TestExportOrShareBookDialog::shareHandsTheFileToTheShareLayer()
{
    auto share = std::make_shared<RecordingShare>();
    PlatformServices::put<ShareService>(share);
    const std::shared_ptr<bool> done = start(ExportOrShareBookDialog::show(m_f->book->small.book, true));
    auto *dialog = m_f->top<ExportOrShareBookDialog>();
    QVERIFY(dialog);
    QVERIFY(dialog->isShareMode());
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
    QCOMPARE(int(share->paths.size()), 1);
    QCOMPARE(share->paths.first(), QDir(PathUtils::tempDir()).filePath(QStringLiteral("小书 - 作者.txt")));
    QCOMPARE(share->texts, QStringList{QStringLiteral("分享 - 小书 - 作者.txt")});
    // Uses the bytes recorded during the call, not the file, so it need not exist any longer.
    compareWithGolden(share->contents.first(), QStringLiteral("exportBoth.txt"));
}

void TestExportOrShareBookDialog::failedWriteSaysSo()
{
    // A folder beneath a regular file cannot be made, even by root.
    const QString blocker = QDir(m_f->book->db->env().root()).filePath(QStringLiteral("plain"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto save = std::make_shared<ScriptedSave>();
    // The target's parent is a regular file, so the path can be neither created nor opened,
    // whatever rights the process has.
    save->folder = QDir(blocker).filePath(QStringLiteral("inside"));
    PlatformServices::put<FileDialogService>(save);
    const std::shared_ptr<bool> done = start(ExportOrShareBookDialog::show(m_f->book->small.book, false));
    auto *dialog = m_f->top<ExportOrShareBookDialog>();
    QVERIFY(dialog);
    m_f->book->ui.bridge().log.clear();
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    // A failed write still ends the dialog's task, whereas a missing tick keeps the dialog open.
    QTRY_VERIFY(*done);
    const QStringList log = m_f->book->ui.log();
    QCOMPARE(int(log.size()), 1);
    // Only the beginning is fixed; the reason after the colon is left open.
    QVERIFY2(log.first().startsWith(QStringLiteral("toast:保存失败：")), qPrintable(log.first()));
}

// The writer is asked once and backs out. The dialog's task must still finish, with no message and
// no file.
void TestExportOrShareBookDialog::cancelledSaveSavesNothing()
{
    auto save = std::make_shared<ScriptedSave>();
    save->folder = m_f->book->db->env().root();
    save->cancel = true;
    PlatformServices::put<FileDialogService>(save);
    const std::shared_ptr<bool> done = start(ExportOrShareBookDialog::show(m_f->book->small.book, false));
    auto *dialog = m_f->top<ExportOrShareBookDialog>();
    QVERIFY(dialog);
    m_f->book->ui.bridge().log.clear();
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
    QCOMPARE(int(save->suggested.size()), 1);
    QVERIFY(m_f->book->ui.log().isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(save->folder).filePath(save->suggested.first())));
}

void TestExportOrShareBookDialog::textStillBeingSavedIsExported()
{
    // The first chapter of the first volume, with a text long enough that its word count is still running
    // when the export starts reading.
    const Article chapter = m_f->book->small.chapters[0];
    // 8 characters repeated 100000 times make a text of 800000 characters.
    const QString typed = QStringLiteral("刚刚写下的一句。").repeated(100000);
    // Deliberately not awaited: the export on the next line has to start while this save is still
    // pending and must include its text all the same.
    TaskUtils::fireAndForget(ArticleHelper::updateText(chapter.id, typed), QStringLiteral("save"));
    const QString text = await(ExportOrShareBookDialog::buildBookText(m_f->book->small.book, true, false));
    // A chapter is written as its name, a blank line, its text and another blank line; searching
    // for the whole run shows that the new text is complete and under the right heading.
    QVERIFY(text.contains(chapter.name + QStringLiteral("\n\n") + typed + QStringLiteral("\n\n")));
}

// A book without any text must still be saved as a file of zero bytes, not refused or skipped.
void TestExportOrShareBookDialog::emptyBookExportsAnEmptyText()
{
    const std::optional<Book> empty
        = await(BookHelper::insert(QStringLiteral("空书"), QStringLiteral("某人"), QString(), QString(), false, false));
    QVERIFY(empty);
    auto save = std::make_shared<ScriptedSave>();
    save->folder = m_f->book->db->env().root();
    PlatformServices::put<FileDialogService>(save);
    const std::shared_ptr<bool> done = start(ExportOrShareBookDialog::show(*empty, false));
    auto *dialog = m_f->top<ExportOrShareBookDialog>();
    QVERIFY(dialog);
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
    QCOMPARE(save->suggested, QStringList{QStringLiteral("空书 - 某人.txt")});
    const QFileInfo saved(QDir(save->folder).filePath(save->suggested.first()));
    // Needed before the size check, because QFileInfo reports a size of 0 for a missing file too.
    QVERIFY(saved.isFile());
    QCOMPARE(saved.size(), qint64(0));
}

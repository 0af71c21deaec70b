/*
 * Drives the book dialogs through their widgets and checks what ends up on screen, in the database
 * and in the message log. A typical test starts a dialog's coroutine without awaiting it, takes
 * the dialog from the fixture's top layer, fills in fields and presses buttons by object name. It
 * then waits for the completion flag, or for the layer count to fall back to one, before it reads
 * the stored rows. The fixture is built anew by init and dropped by cleanup, and it begins with a
 * single live book, so the expected book counts include that one.
 */
#include "test_book_dialogs.h"

#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

#include "core/database/book/book_dao.h"
#include "core/database/db_error.h"
#include "core/database/group/group_dao.h"
#include "core/database/recycle/recycle.h"
#include "core/helper/book_helper.h"
#include "core/helper/group_helper.h"
#include "core/setting/quick_words_setting.h"
#include "core/user/user_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "dialogs/book_dialog/book_info_dialog.h"
#include "dialogs/book_dialog/delete_book_dialog.h"
#include "dialogs/book_dialog/delete_group_dialog.h"
#include "dialogs/book_dialog/import_book_dialog.h"
#include "dialogs/dialog_fixture.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

// Both parameters are taken by value so that they live in the coroutine's own frame; references
// would dangle once start() has returned. If the task throws, the assignment is skipped and the
// flag stays false.
QCoro::Task<> markDone(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}

// Starts a dialog's show(); the flag turns true when its task completed.
std::shared_ptr<bool> start(QCoro::Task<> task)
{
    // Shared between the coroutine and the test, so a test may drop the returned flag and the
    // coroutine still has a valid one to write to.
    auto done = std::make_shared<bool>(false);
    TaskUtils::fireAndForget(markDone(std::move(task), done), QStringLiteral("dialog under test"));
    return done;
}

// Blocks until the query is done. A book marked "del" is not in the list although its row still
// exists, which bookDeletedMeanwhileStaysDeleted relies on.
QList<Book> liveBooks()
{
    return await(BookHelper::queryAll());
}

// Writes the row as it stands, outside every domain rule (a change made elsewhere meanwhile).
void writeRow(const Book &book)
{
    // The lambda holds its own copy of the book, and await() blocks until the write is finished,
    // so the steps after it already meet the new row.
    await(AppDb::run([book](QSqlDatabase &db) { RowSql::write(db, book); }));
}

QString coverFolder()
{
    return QDir(PathUtils::appDir()).filePath(QStringLiteral("cover"));
}

// Bare file names without their folder. A cover folder that does not exist yet gives an empty
// list, not an error.
QStringList coverFiles()
{
    return QDir(coverFolder()).entryList(QDir::Files);
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares
// DialogFixture, and the unique_ptr member needs the complete type to delete it.
TestBookDialogs::TestBookDialogs() = default;
TestBookDialogs::~TestBookDialogs() = default;

// Qt Test calls this before every test function, and again before each row of a data-driven one,
// so rows do not see each other's database changes.
void TestBookDialogs::init()
{
    m_f = std::make_unique<DialogFixture>();
    // Nobody is signed in in a fresh profile; loading first keeps a later load from overwriting the test's user.
    await(UserUtils::reload());
}

void TestBookDialogs::cleanup()
{
    // The forced user is held outside the fixture, so resetting m_f would not undo it; without
    // this line the "signed in" row would leak its user into later tests.
    UserUtils::user().setForced(std::nullopt);
    m_f.reset();
}

void TestBookDialogs::newBookProposesAuthorAndTag_data()
{
    QTest::addColumn<QString>("nickName"); // "" = signed out
    QTest::addColumn<QString>("author");

    // With nobody signed in there is no nickname to propose, so the author falls back to a fixed
    // text; signed in, the nickname itself is proposed.
    QTest::newRow("signed out") << ""
                                << "未知";
    QTest::newRow("signed in") << "江上客"
                               << "江上客";
}

void TestBookDialogs::newBookProposesAuthorAndTag()
{
    QFETCH(QString, nickName);
    QFETCH(QString, author);
    // The signed-out row leaves the user as init() loaded it. The user has to be forced before
    // show(), since the proposed author is compared right after the dialog opens.
    if (!nickName.isEmpty()) {
        User user;
        user.id = 7;
        user.nickName = nickName;
        UserUtils::user().setForced(user);
    }
    start(AddOrEditBookDialog::show());
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    // No book attached is what tells adding from editing; the title checked next follows from it.
    QVERIFY(!dialog->book());
    QCOMPARE(dialog->findChild<OvText *>(QStringLiteral("bookDialogTitle"))->text(), QStringLiteral("新建作品"));
    QCOMPARE(dialog->nameController()->text(), QString());
    QCOMPARE(dialog->authorController()->text(), author);
    QCOMPARE(dialog->flagController()->text(), QStringLiteral("新作品"));
    // A new book proposes no cover, so the value is empty until a picture is chosen.
    QCOMPARE(dialog->cover()->value(), QString());

    // Not dismissible: back and a press beside it leave it open.
    QTest::keyClick(m_f->window->window(), Qt::Key_Escape);
    QCOMPARE(m_f->top<AddOrEditBookDialog>(), dialog);
}

void TestBookDialogs::emptyNameIsRefused_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("new book") << false;
    QTest::newRow("editing a book") << true;
}

// Runs the same refusal for both modes of the dialog: a new book must not be inserted, and an
// existing one must keep its old name.
void TestBookDialogs::emptyNameIsRefused()
{
    QFETCH(bool, editing);
    const Book book = m_f->book->small.book;
    start(editing ? AddOrEditBookDialog::show(book) : AddOrEditBookDialog::show());
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    dialog->nameController()->setText(QString());
    // Cleared just before the press, so the exact comparison below sees only the messages which
    // that press caused.
    m_f->book->ui.bridge().log.clear();
    DialogFixture::press(dialog, QStringLiteral("bookDialogConfirm"));
    // Gives pending work time to run. Without it a wrongly started save or close could come after
    // the checks and go unnoticed.
    BookFixture::settle();
    QCOMPARE(m_f->book->ui.log(), QStringList{QStringLiteral("toast:书名不能为空")});
    QCOMPARE(m_f->top<AddOrEditBookDialog>(), dialog);
    // The one book is the fixture's own, so a count of 2 would mean that the nameless book was
    // inserted after all.
    QCOMPARE(int(liveBooks().size()), 1);
    QCOMPARE(BookFixture::stored<Book>(book.id)->name, book.name);
    QCOMPARE(m_f->syncsStarted(), 0);
}

// Follows a new book from the typed name to the stored row: proposed author and tag, no cover, no
// group, and the default notes that come with it.
void TestBookDialogs::newBookIsStoredOnTheShelf()
{
    const std::shared_ptr<bool> done = start(AddOrEditBookDialog::show());
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    // Typed texts are stored as typed, blanks included.
    QTest::keyClicks(dialog->findChild<OvTextField *>(QStringLiteral("bookNameField"))->edit(), QStringLiteral(" ab "));
    QCOMPARE(dialog->nameController()->text(), QStringLiteral(" ab "));
    DialogFixture::press(dialog, QStringLiteral("bookDialogConfirm"));
    QTRY_VERIFY(*done);
    QCOMPARE(m_f->layers(), 1);

    const QList<Book> books = liveBooks();
    // The fixture's book plus the new one. Taking the last entry below relies on queryAll()
    // listing the new book after the existing one.
    QCOMPARE(int(books.size()), 2);
    const Book &added = books.last();
    QCOMPARE(added.name, QStringLiteral(" ab "));
    QCOMPARE(added.author, QStringLiteral("未知"));
    QCOMPARE(added.flag, QStringLiteral("新作品"));
    QCOMPARE(added.cover, QString());
    QCOMPARE(added.groupId, QString());
    QStringList relates;
    for (const Article &note : await(ArticleHelper::queryArticles(ArticleType::relate, added.id, QString())))
        relates << note.name;
    // Names and order both have to match, since the two lists are compared element by element.
    QCOMPARE(relates, BookHelper::defaultRelateNames);
    QVERIFY(m_f->syncsStarted() > 0);
}

void TestBookDialogs::typingStopsAtTheLimits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");

    QTest::newRow("name") << "bookNameField" << 100;
    QTest::newRow("author") << "bookAuthorField" << 100;
    QTest::newRow("tag") << "bookFlagField" << 4;
}

// Types three characters more than the limit and expects exactly the limit to remain: for the tag,
// 7 keys are sent and 4 characters stay.
void TestBookDialogs::typingStopsAtTheLimits()
{
    QFETCH(QString, field);
    QFETCH(int, limit);
    start(AddOrEditBookDialog::show());
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    auto *input = dialog->findChild<OvTextField *>(field);
    QVERIFY(input);
    // Author and tag open with proposed texts, which would use up part of the limit: "新作品" already
    // takes 3 of the tag's 4 places.
    input->controller()->setText(QString());
    QTest::keyClicks(input->edit(), QString(limit + 3, QLatin1Char('x')));
    QCOMPARE(input->controller()->text(), QString(limit, QLatin1Char('x')));
}

// The limits hold back typing only. A name of 120 characters (limit 100) and a tag of 5 (limit 4)
// must come through opening and saving uncut.
void TestBookDialogs::longerStoredTextsAreKept()
{
    Book book = m_f->book->small.book;
    book.name = QString(120, QChar(0x4E66));
    book.flag = QStringLiteral("很长的标签");
    // The row gets the same long texts as the book handed to the dialog, so what is compared after
    // saving does not hang on which of the two the dialog reads.
    writeRow(book);
    start(AddOrEditBookDialog::show(book));
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<OvText *>(QStringLiteral("bookDialogTitle"))->text(), QStringLiteral("修改作品信息"));
    QCOMPARE(dialog->nameController()->text(), book.name);
    QCOMPARE(dialog->flagController()->text(), book.flag);
    // Typing adds nothing to a text already past its limit, and nothing is cut from it.
    QTest::keyClicks(dialog->findChild<OvTextField *>(QStringLiteral("bookFlagField"))->edit(), QStringLiteral("x"));
    QCOMPARE(dialog->flagController()->text(), book.flag);
    DialogFixture::press(dialog, QStringLiteral("bookDialogConfirm"));
    QTRY_COMPARE(m_f->layers(), 1);
    const std::optional<Book> stored = BookFixture::stored<Book>(book.id);
    QCOMPARE(stored->name, book.name);
    QCOMPARE(stored->flag, book.flag);
}

// Saving an edit that leaves the picture alone must neither change the stored path nor copy the
// file again.
void TestBookDialogs::editWithoutCoverChangeKeepsThePath()
{
    Book book = m_f->book->small.book;
    book.cover = QDir(coverFolder()).filePath(QStringLiteral("existing.jpg"));
    QDir().mkpath(coverFolder());
    // A real picture is put at the path, so the cover belongs to an existing file when the dialog
    // opens.
    QVERIFY(QImage(36, 48, QImage::Format_RGB32).save(book.cover, "JPG"));
    writeRow(book);
    start(AddOrEditBookDialog::show(book));
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->cover()->value(), book.cover);
    dialog->nameController()->setText(QStringLiteral("新书名"));
    DialogFixture::press(dialog, QStringLiteral("bookDialogConfirm"));
    QTRY_COMPARE(m_f->layers(), 1);
    const std::optional<Book> stored = BookFixture::stored<Book>(book.id);
    QCOMPARE(stored->name, QStringLiteral("新书名"));
    QCOMPARE(stored->cover, book.cover);
    // One file under its old name shows that the unchanged cover was not copied a second time.
    QCOMPARE(coverFiles(), QStringList{QStringLiteral("existing.jpg")});
}

void TestBookDialogs::newCoverIsCopiedIntoTheCoverFolder()
{
    // What the picker leaves behind: a cropped picture in the temporary folder.
    const QString picked = QDir(m_f->book->db->env().root()).filePath(QStringLiteral("cropped.jpg"));
    QVERIFY(QImage(36, 48, QImage::Format_RGB32).save(picked, "JPG"));
    const Book book = m_f->book->small.book;
    start(AddOrEditBookDialog::show(book));
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    // Sets the value directly, as if a picture had just been picked, so no file dialog is
    // involved.
    dialog->cover()->set(picked);
    DialogFixture::press(dialog, QStringLiteral("bookDialogConfirm"));
    QTRY_COMPARE(m_f->layers(), 1);

    const QString cover = BookFixture::stored<Book>(book.id)->cover;
    // The added slash makes sure the file lies inside the folder; without it, a sibling whose name
    // merely begins with "cover" would pass too.
    QVERIFY2(cover.startsWith(coverFolder() + QLatin1Char('/')), qPrintable(cover));
    QVERIFY(QFileInfo(cover).isFile());
    // Only the sizes are compared, as a quick sign that the whole file arrived. The original must
    // still exist here, because its size is read after the save.
    QCOMPARE(QFileInfo(cover).size(), QFileInfo(picked).size());
    QCOMPARE(int(coverFiles().size()), 1);
}

// The dialog is opened with one state of the book while the row moves on. Saving must put the
// edited author into the current row and not write back the whole book it was opened with.
void TestBookDialogs::editRereadsTheRow()
{
    const Book opened = m_f->book->small.book;
    start(AddOrEditBookDialog::show(opened));
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    // Meanwhile the book moved into a group and got a brief elsewhere.
    Book elsewhere = opened;
    elsewhere.groupId = QStringLiteral("g1");
    elsewhere.brief = QStringLiteral("简介");
    elsewhere.seq = 42;
    writeRow(elsewhere);

    dialog->authorController()->setText(QStringLiteral("新作者"));
    DialogFixture::press(dialog, QStringLiteral("bookDialogConfirm"));
    QTRY_COMPARE(m_f->layers(), 1);
    const std::optional<Book> stored = BookFixture::stored<Book>(opened.id);
    QCOMPARE(stored->author, QStringLiteral("新作者"));
    QCOMPARE(stored->name, opened.name);
    // Group, brief and sequence come from the row written meanwhile; had the opened copy been
    // stored, they would be back at their old values.
    QCOMPARE(stored->groupId, QStringLiteral("g1"));
    QCOMPARE(stored->brief, QStringLiteral("简介"));
    QCOMPARE(stored->seq, qint64(42));
}

// An edit that is confirmed after the book was deleted must close the dialog without bringing the
// book back.
void TestBookDialogs::bookDeletedMeanwhileStaysDeleted()
{
    Book book = m_f->book->small.book;
    // In step with the server, so deleting keeps the row marked "del".
    book.sync = QString();
    writeRow(book);
    start(AddOrEditBookDialog::show(book));
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    await(BookHelper::remove(book));
    // Makes sure of the starting point: the row is still there and marked. If deleting had removed
    // it, the check after the save would have no row to look at.
    QCOMPARE(BookFixture::stored<Book>(book.id)->sync, SyncMark::del);

    dialog->nameController()->setText(QStringLiteral("改名"));
    DialogFixture::press(dialog, QStringLiteral("bookDialogConfirm"));
    QTRY_COMPARE(m_f->layers(), 1);
    // Had the save overwritten the mark, the book would reappear on the shelf; both the mark and
    // the live list are checked.
    QCOMPARE(BookFixture::stored<Book>(book.id)->sync, SyncMark::del);
    QVERIFY(liveBooks().isEmpty());
}

void TestBookDialogs::doubleClickCreatesOneBook()
{
    start(AddOrEditBookDialog::show());
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    dialog->nameController()->setText(QStringLiteral("一本"));
    DialogFixture::press(dialog, QStringLiteral("bookDialogConfirm"));
    // Pressed again without any wait in between, so the second press can arrive while the first
    // save is still under way.
    DialogFixture::press(dialog, QStringLiteral("bookDialogConfirm"));
    QTRY_COMPARE(m_f->layers(), 1);
    // The layer count can drop before a second insert would land, so pending work is run before
    // the books are counted.
    BookFixture::settle();
    // The fixture's book plus one; 3 would mean that both presses had created a book.
    QCOMPARE(int(liveBooks().size()), 2);
}

void TestBookDialogs::cancelChangesNothing()
{
    const Book book = m_f->book->small.book;
    const std::shared_ptr<bool> done = start(AddOrEditBookDialog::show(book));
    auto *dialog = m_f->top<AddOrEditBookDialog>();
    QVERIFY(dialog);
    dialog->nameController()->setText(QStringLiteral("不要"));
    DialogFixture::press(dialog, QStringLiteral("bookDialogCancel"));
    // The dialog's task completes on cancel as well, so the flag says that the dialog is finished,
    // not that something was saved.
    QTRY_VERIFY(*done);
    BookFixture::settle();
    // Compares the whole book, not just the name that was typed over, so other fields must not
    // have been touched either.
    QCOMPARE(*BookFixture::stored<Book>(book.id), book);
    QCOMPARE(m_f->syncsStarted(), 0);
}

// Goes through the question twice: cancelling must leave the book alone, confirming must move its
// contents to the recycle bin.
void TestBookDialogs::deleteBookAsksFirst()
{
    const Book book = m_f->book->small.book;
    std::shared_ptr<bool> done = start(DeleteBookDialog::show(book));
    auto *dialog = m_f->top<OvConfirmDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("删除作品：《小书》"));
    QCOMPARE(dialog->message(), QStringLiteral("章节和相关将移入回收站。恢复期限：30天。"));
    QCOMPARE(dialog->options().confirmButton, QStringLiteral("删除"));
    QVERIFY(dialog->options().isDanger);
    DialogFixture::press(dialog, QStringLiteral("ovDialogCancelButton"));
    QTRY_VERIFY(*done);
    BookFixture::settle();
    QCOMPARE(int(liveBooks().size()), 1);

    // Starts over with a new flag; the old one is already true and would end the next wait at
    // once.
    done = start(DeleteBookDialog::show(book));
    dialog = m_f->top<OvConfirmDialog>();
    QVERIFY(dialog);
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    // A second press without a wait must not delete twice; contents recycled again would raise the
    // count of 7 checked below.
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
    QCOMPARE(m_f->layers(), 1);
    QVERIFY(liveBooks().isEmpty());
    // Five chapters and two notes.
    QCOMPARE(int(BookFixture::allRows<Recycle>().size()), 7);
    QVERIFY(m_f->syncsStarted() > 0);
}

// Makes the database refuse writes while a dialog is being confirmed. Each dialog must name the
// reason once, stay open with its task unfinished, and succeed when the same button is pressed
// after writes are allowed again.
void TestBookDialogs::failedWritesSayWhyAndKeepTheDialog()
{
    const QString reason = DbError::plainReason(8); // SQLITE_READONLY
    // Counts the log lines that contain the text, so a message shown twice fails as surely as a
    // missing one. The log is not cleared in this test; the two failures are told apart by the
    // words before the reason.
    const auto toldOnce = [this](const QString &text) {
        return m_f->book->ui.log().filter(QStringLiteral("toastLong:") + text).size() == 1;
    };

    // A new book: the dialog stays with what was typed, and "确定" tries again.
    std::shared_ptr<bool> done = start(AddOrEditBookDialog::show());
    auto *form = m_f->top<AddOrEditBookDialog>();
    QVERIFY(form);
    QTest::keyClicks(form->findChild<OvTextField *>(QStringLiteral("bookNameField"))->edit(), QStringLiteral("draft"));
    // Refused only after the dialog is open and filled in, so the failure hits the save and
    // nothing before it.
    DbFixture::refuseWrites(true);
    DialogFixture::press(form, QStringLiteral("bookDialogConfirm"));
    QTRY_VERIFY(toldOnce(QStringLiteral("新建作品失败：") + reason));
    BookFixture::settle();
    QCOMPARE(m_f->top<AddOrEditBookDialog>(), form);
    // The flag is still false because show() has not returned: the failed attempt leaves the same
    // dialog waiting for another answer.
    QVERIFY(!*done);
    QCOMPARE(form->nameController()->text(), QStringLiteral("draft"));
    // Allowed again before the retry, so the second press runs the same path with a working
    // database.
    DbFixture::refuseWrites(false);
    DialogFixture::press(form, QStringLiteral("bookDialogConfirm"));
    QTRY_VERIFY(*done);
    QCOMPARE(m_f->layers(), 1);
    // The failed attempt left nothing behind: the fixture's book and one draft, not two drafts.
    QCOMPARE(int(liveBooks().size()), 2);

    // Deleting a book: the dialog stays up, the book on the shelf, and confirming again deletes it.
    const Book book = m_f->book->small.book;
    // Quick words are kept per book id. They are added to see that a failed delete leaves them in
    // place and a successful one clears them.
    await(QuickWordsSetting(book.id).add(QStringLiteral("常用语")));
    done = start(DeleteBookDialog::show(book));
    auto *question = m_f->top<OvConfirmDialog>();
    QVERIFY(question);
    DbFixture::refuseWrites(true);
    DialogFixture::press(question, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(toldOnce(QStringLiteral("删除失败：") + reason));
    BookFixture::settle();
    QCOMPARE(m_f->top<OvConfirmDialog>(), question);
    QVERIFY(!*done);
    QCOMPARE(int(liveBooks().size()), 2);
    QCOMPARE(QuickWordsSetting(book.id).value().value(), QStringList{QStringLiteral("常用语")});
    DbFixture::refuseWrites(false);
    DialogFixture::press(question, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
    QCOMPARE(m_f->layers(), 1);
    QCOMPARE(int(liveBooks().size()), 1);
    // Polled instead of read once, so the clearing may still land after the dialog's task has
    // completed.
    QTRY_VERIFY(QuickWordsSetting(book.id).value().value().isEmpty());
    // SQLite's words and the statement went to the log only.
    for (const QString &line : m_f->book->ui.log())
        QVERIFY2(
            !line.contains(QStringLiteral("readonly")) && !line.contains(QStringLiteral("INSERT")), qPrintable(line));
}

// Dissolving a group removes the group but not its books, which end up with no group id and so
// directly on the shelf.
void TestBookDialogs::dissolveGroupPutsBooksOnTheShelf()
{
    Group group;
    group.id = IdUtils::createUUID();
    group.sync = SyncMark::add;
    group.name = QStringLiteral("长篇");
    await(AppDb::groupDao().insert(group));
    Book book = m_f->book->small.book;
    book.groupId = group.id;
    // Puts the fixture's book into the group first, so there is something to move back when the
    // group goes.
    writeRow(book);

    const std::shared_ptr<bool> done = start(DeleteGroupDialog::show(group));
    auto *dialog = m_f->top<OvConfirmDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("解散分组“长篇”"));
    QCOMPARE(dialog->message(), QStringLiteral("分组内作品将会被转移至书架上。"));
    QCOMPARE(dialog->options().confirmButton, QStringLiteral("解散"));
    QVERIFY(dialog->options().isDanger);
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
    QVERIFY(await(GroupHelper::queryAll()).isEmpty());
    QCOMPARE(BookFixture::stored<Book>(book.id)->groupId, QString());
    // Asking with an empty group id lists the books outside any group; finding the one book there
    // shows that it is reachable again, not just changed in its row.
    QCOMPARE(int(await(BookHelper::queryListByGroupId(QString())).size()), 1);
    QVERIFY(m_f->syncsStarted() > 0);
}

void TestBookDialogs::importAsksForAFile()
{
    const std::shared_ptr<bool> done = start(ImportBookDialog::show());
    auto *dialog = m_f->top<OvConfirmDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("导入作品 - ov格式"));
    QCOMPARE(dialog->message(), QStringLiteral("选择墨舟备份文件进行作品恢复（.ov格式）"));
    QCOMPARE(dialog->options().confirmButton, QStringLiteral("选择文件"));
    // Importing destroys nothing, so its button is not styled as dangerous, unlike those for
    // deleting and dissolving.
    QVERIFY(!dialog->options().isDanger);
    // Drops earlier messages, so the log must hold exactly the one request for a file that follows
    // the press.
    m_f->book->ui.bridge().log.clear();
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_VERIFY(*done);
    QTRY_COMPARE(m_f->book->ui.log(), QStringList{QStringLiteral("pick:选择备份文件")});
    // Only the base layer is left: the question is gone once the file has been asked for.
    QCOMPARE(m_f->layers(), 1);
}

void TestBookDialogs::detailsShowTheBookInfo()
{
    const Book book = m_f->book->small.book;
    const std::shared_ptr<bool> done = start(BookInfoDialog::show(book));
    OvMessageDialog *dialog = nullptr;
    // The lookup is repeated until a dialog appears, whereas the other tests take it straight
    // after start(). The inner parentheses keep the assignment, whose value is the pointer being
    // tested.
    QTRY_VERIFY((dialog = m_f->top<OvMessageDialog>()));
    QCOMPARE(dialog->title(), QStringLiteral("详情"));
    QCOMPARE(dialog->message(), await(BookHelper::queryBookInfo(book)));
    // The message was just compared with the helper's own answer, so both could be wrong alike;
    // the fixture's five chapters pin down one real figure.
    QVERIFY(dialog->message().contains(QStringLiteral("章节：5章")));
    // Calls the dialog's tap handler directly instead of pressing a button; the task must complete
    // after it.
    dialog->onTap();
    QTRY_VERIFY(*done);
}

/*
 * Makes the database refuse a chapter's save, as if the disk were full or the file locked, and
 * checks that the typed text is kept until it is stored, written to a file or given up. Each test
 * opens a tab through TabFixture, starts a DbFault, sets a long text and waits for isUnsaved; only
 * then does it close, delete, sync or lift the fault. The save queue and its status are shared by
 * the whole process, so cleanup discards what a test leaves waiting. What the writer is told is
 * read from a recorded log, entry by exact entry.
 */
#include "test_unsaved_chapter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/database/db_error.h"
#include "core/helper/article_close_guard.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/helper/book_helper.h"
#include "core/helper/history_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/volume_helper.h"
#include "core/sync/sync_utils.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"
#include "support/db_fault.h"
#include "support/sync_fixture.h"
#include "tab_fixture.h"

namespace {

// What else happens to the chapter while its typed text is kept after a failed save.
enum class Change
{
    // The three deletes ask about the kept text first, so their rows carry one of the question's
    // answers; the other changes carry -1.
    DeleteChapter,
    DeleteVolume,
    DeleteBook,
    // Another device changed, or deleted, the chapter; this one's exchange brings it.
    PullUpdate,
    PullDelete,
    MoveToOtherVolume,
    ReplaceInBook,
    RestoreFromHistory,
};

// Synced signs in and exchanges before the tab opens, NeverSynced signs in without that exchange,
// and SignedOut does not sign in at all.
enum class Account
{
    Synced,
    NeverSynced,
    SignedOut,
};

// A version of the chapter's text. None: no live chapter, no bin row, or no tab; Unchecked: not looked at.
enum class Version
{
    None,
    Unchecked,
    // Old is oldText, Typed is oldText with the paste after it, Replaced is the typed text with
    // one word exchanged, and Restored is the first history entry, read before the fault starts.
    Old,
    Typed,
    Replaced,
    Restored,
};

} // namespace

// Lets the enums be columns of a test table. The macro specialises a template of the global
// namespace, so the anonymous namespace has to close before these lines and open again after them.
Q_DECLARE_METATYPE(DbFault::Kind)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Account)
Q_DECLARE_METATYPE(Version)

namespace {

// A paste of 9,000 characters: the chapter must grow by far more than the room SQLite has left in its pages.
QString paste()
{
    // The sentence has 12 characters with its punctuation, and 12 × 750 = 9,000.
    return QStringLiteral("春眠不觉晓，处处闻啼鸟。").repeated(750);
}

// Answers the save dialog with a path of the test's.
class SaveTo final : public FileDialogService
{
public:
    // Must hold a path before the test ends: the file checks read it back through
    // *dialogs->answer.
    std::optional<QString> answer;
    // Counts savePath alone, so a test can tell that a file was asked for only after the answer
    // that needs one.
    int asked = 0;

    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openImage(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> savePath(QString, QString, QString) override
    {
        ++asked;
        // Hands out a copy, so the member keeps its path for the later look at the file.
        co_return std::optional<QString>(answer);
    }
};

// Matches whole entries, so a message that differs by one character counts as zero.
int count(const QStringList &log, const QString &entry)
{
    return int(log.count(entry));
}

const QString oldText = QStringLiteral("　　开头");

// 4 characters of old text and 9,000 of paste make 9,004. The old text is a prefix of the typed
// one, so checks compare whole strings; a search for the old text would succeed on both.
QString typedText()
{
    return oldText + paste();
}

// Every kind but Full gets the text for a busy database, so pass only Full or Busy.
QString reasonOf(DbFault::Kind kind)
{
    return kind == DbFault::Kind::Full ? QStringLiteral("磁盘空间不足")
                                       : QStringLiteral("数据库正被其他程序占用，请稍后再试");
}

// Builds the log entry of the question a delete asks: title, message and answers parted by bars,
// the answers themselves by slashes. All three go in with one arg call, which fills the places in
// a single pass, so a percent sign inside one piece is left alone.
QString deleteQuestion(DbFault::Kind kind)
{
    return QStringLiteral("choose:%1|%2|%3")
        .arg(ArticleCloseGuard::questionTitle,
            ArticleCloseGuard::deleteQuestionMessage({QStringLiteral("第一章")}, reasonOf(kind)),
            ArticleCloseGuard::deleteAnswers.join(QLatin1Char('/')));
}

// Returns only when the sync has ended, and acts for the client the SyncFixture has in use, so
// useClient has to come first.
bool exchange()
{
    return await(SyncUtils::syncAll(false));
}

} // namespace

// Qt Test calls this after each test and each of its rows, even when a failed check has left the
// test early. That is why the shared state is reset here and not at the end of the tests.
void TestUnsavedChapter::cleanup()
{
    // keptTextSurvivesAnotherChangeOfItsChapter holds the retries and never releases them. Left
    // held, the tests that wait for the queue to store a text by itself would time out.
    ArticleSaveQueue::holdRetries(false);
    // A text kept after a failure would be tried again in the next test's database.
    for (const QString &id : ArticleSaveQueue::pendingArticles())
        ArticleSaveQueue::discard(id);
    // Otherwise the SaveTo of one test would still be registered in the next.
    PlatformServices::clear();
}

void TestUnsavedChapter::failedSaveIsToldMarkedAndRetried_data()
{
    QTest::addColumn<DbFault::Kind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << DbFault::Kind::Full << QStringLiteral("磁盘空间不足");
    QTest::newRow("database held by another program")
        << DbFault::Kind::Busy << QStringLiteral("数据库正被其他程序占用，请稍后再试");
}

// Follows one text from its failed save, through a further key, to its storing by the queue. The
// unsavedChanged signal comes twice in all: when the text becomes unsaved and when it is stored.
// The second failure in between adds none.
void TestUnsavedChapter::failedSaveIsToldMarkedAndRetried()
{
    QFETCH(DbFault::Kind, kind);
    QFETCH(QString, reason);
    TabFixture f(QStringLiteral("　　开头"));
    // A reference to the growing log, so entries written later are seen without fetching it again.
    const QStringList &log = f.book.ui.log();
    QSignalSpy marks(f.tab, &TagLogic::unsavedChanged);
    // Starts after the fixture has written the book, which would otherwise fail too, and is
    // destroyed before it.
    DbFault fault(kind);
    QVERIFY(fault.isActive());

    f.caretInBody();
    f.tab->setText(OvTextValue{QStringLiteral("　　开头") + paste()});
    QTRY_VERIFY_WITH_TIMEOUT(f.tab->isUnsaved(), TabFixture::slowWait);
    QCOMPARE(marks.count(), 1);
    QCOMPARE(ArticleSaveStatus::instance().reason(f.id()), reason);
    // The notice names the cause and the chapter, and stays.
    const QString notice = ArticleSaveStatus::noticeText(reason, QStringLiteral("第一章"));
    QTRY_COMPARE(f.book.ui.bridge().notices.value(ArticleSaveStatus::noticeKey(f.id())), notice);
    QCOMPARE(count(log, QStringLiteral("notice:") + notice), 1);
    QCOMPARE(f.stored()->text, QStringLiteral("　　开头"));

    // A key while it fails: tried at once, the newest text kept, and the writer is not told again.
    f.caretInBody();
    TabFixture::type(f.body(), QStringLiteral("尾"));
    const QString typed = QStringLiteral("　　开头") + paste() + QStringLiteral("尾");
    QCOMPARE(f.tab->textController()->text(), typed);
    // This is the queue's copy and not the editor's. Waiting for it shows that the key got as far
    // as the queue while the row still could not be written.
    QTRY_COMPARE_WITH_TIMEOUT(ArticleSaveQueue::unsavedText(f.id(), ArticlePart::Text), typed, TabFixture::slowWait);
    QVERIFY(f.tab->isUnsaved());

    // Once the cause goes, the kept text is stored without another key.
    fault.lift();
    // No key and no call to retryNow follows the lift, so only the queue's own retry can end this
    // wait; it gets twice the usual time.
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->isUnsaved(), 2 * TabFixture::slowWait);
    QCOMPARE(f.storedText(), typed);
    QCOMPARE(marks.count(), 2);
    QVERIFY(f.book.ui.bridge().notices.isEmpty());
    QTRY_COMPARE(count(log, QStringLiteral("toast:“第一章”已保存")), 1);
    QCOMPARE(count(log, QStringLiteral("notice:") + notice), 1);
    QVERIFY(ArticleSaveQueue::isIdle(f.id()));
}

void TestUnsavedChapter::closingOverAnUnsavedChapterAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("toFile");
    QTest::newRow("try again") << int(ArticleCloseGuard::Answer::Retry) << true << true << false;
    QTest::newRow("save to a text file") << int(ArticleCloseGuard::Answer::SaveToFile) << true << false << true;
    QTest::newRow("close and lose it") << int(ArticleCloseGuard::Answer::Discard) << true << false << false;
    // With no answer given, the tab stays, the text stays marked as unsaved and the queue goes on
    // holding it.
    QTest::newRow("question closed") << -1 << false << false << false;
}

void TestUnsavedChapter::closingOverAnUnsavedChapterAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, stored);
    QFETCH(bool, toFile);
    TabFixture f(QStringLiteral("　　开头"));
    QTemporaryDir folder;
    auto dialogs = std::make_shared<SaveTo>();
    dialogs->answer = folder.filePath(QStringLiteral("第一章.txt"));
    PlatformServices::put<FileDialogService>(dialogs);
    // Held by pointer so that the answer's callback can end the fault by destroying it.
    auto fault = std::make_unique<DbFault>(DbFault::Kind::Full);
    QVERIFY(fault->isActive());
    const QString typed = QStringLiteral("　　开头") + paste();
    f.tab->setText(OvTextValue{typed});
    QTRY_VERIFY_WITH_TIMEOUT(f.tab->isUnsaved(), TabFixture::slowWait);

    RecordingUiBridge &ui = f.book.ui.bridge();
    ui.chooseAnswers = {answer};
    // The writer makes room before trying again.
    ui.onChoose = [&fault](int given) {
        // The fault ends while the question is being answered. Were it still there, the retry
        // would fail as well and the row would keep its old text.
        if (given == int(ArticleCloseGuard::Answer::Retry))
            fault.reset();
    };
    // Becomes null when the tab is destroyed, so a closed tab can be recognised without touching
    // freed memory.
    const QPointer<TagLogic> tab = f.tab;
    f.book.logic->closeTabAsked(f.tab->articleRow());
    const QString question
        = QStringLiteral("choose:%1|%2|%3")
              .arg(ArticleCloseGuard::questionTitle,
                  ArticleCloseGuard::questionMessage({QStringLiteral("第一章")}, QStringLiteral("磁盘空间不足")),
                  ArticleCloseGuard::answers.join(QLatin1Char('/')));
    QTRY_COMPARE_WITH_TIMEOUT(f.book.ui.log().count(question), 1, TabFixture::slowWait);
    if (closes)
        QTRY_VERIFY_WITH_TIMEOUT(!tab, TabFixture::slowWait);
    // When the tab should stay there is no event to wait for. This gives a wrong close, or a
    // second question, the time to show before the checks.
    BookFixture::settle();
    QCOMPARE(bool(tab), !closes);
    QCOMPARE(f.book.tabIds().contains(f.id()), !closes);
    // Asked once: an answer that closes leaves nothing to ask about.
    QCOMPARE(f.book.ui.log().count(question), 1);
    QCOMPARE(f.storedText(), stored ? typed : QStringLiteral("　　开头"));
    QCOMPARE(ArticleSaveStatus::instance().isUnsaved(f.id()), !closes);
    QCOMPARE(dialogs->asked, toFile ? 1 : 0);
    QFile file(*dialogs->answer);
    QCOMPARE(file.exists(), toFile);
    if (toFile) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), typed);
    }
    // What the writer let go is not tried again behind the writer's back.
    QCOMPARE(ArticleSaveQueue::isIdle(f.id()), closes);
}

// Each row names a change, the state it meets, and where the text must be afterwards: in the live
// chapter, in the bin and on the tab.
void TestUnsavedChapter::keptTextSurvivesAnotherChangeOfItsChapter_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<DbFault::Kind>("kind");
    QTest::addColumn<Account>("account");
    // The fault is gone before the change (as when the writer frees room and goes on), or only after it.
    QTest::addColumn<bool>("liftedFirst");
    // The answer to the question of a delete, -1 when none is asked.
    QTest::addColumn<int>("answer");
    QTest::addColumn<Version>("stored");
    QTest::addColumn<Version>("binned");
    QTest::addColumn<Version>("tab");
    // What the writer is told, each once; and how often that "“…”已保存" (of any name).
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("savedToasts");

    const auto F = DbFault::Kind::Full;
    const auto B = DbFault::Kind::Busy;
    const int retry = int(ArticleCloseGuard::Answer::Retry);
    const int toFile = int(ArticleCloseGuard::Answer::SaveToFile);
    const int lose = int(ArticleCloseGuard::Answer::Discard);
    const QString deleted
        = QStringLiteral("message:%1|%2")
              .arg(SyncUtils::unsavedDeletedTitle, SyncUtils::unsavedDeletedMessage(QStringLiteral("“第一章”")));
    const QString changed
        = QStringLiteral("message:%1|%2")
              .arg(SyncUtils::unsavedChangedTitle, SyncUtils::unsavedChangedMessage(QStringLiteral("“第一章”")));

    QTest::newRow("delete chapter, full, synced: try again")
        << Change::DeleteChapter << F << Account::Synced << true << retry << Version::None << Version::Typed
        << Version::None << QStringList{deleteQuestion(F)} << 1;
    QTest::newRow("delete chapter, full, never synced: save to a text file")
        << Change::DeleteChapter << F << Account::NeverSynced << true << toFile << Version::None << Version::Typed
        << Version::None << QStringList{deleteQuestion(F)} << 0;
    // Giving the text up drops the kept copy, so the bin receives what the row last stored, which
    // is the old text.
    QTest::newRow("delete chapter, full, signed out: delete and lose it")
        << Change::DeleteChapter << F << Account::SignedOut << true << lose << Version::None << Version::Old
        << Version::None << QStringList{deleteQuestion(F)} << 0;
    // The only row with the fault still on during the change. The delete throws, the chapter lives
    // on, and the queue's later retry stores the typed text, which accounts for the one saved
    // toast.
    QTest::newRow("delete chapter while still full, signed out: save to a text file, the delete fails")
        << Change::DeleteChapter << F << Account::SignedOut << false << toFile << Version::Typed << Version::None
        << Version::Typed << QStringList{deleteQuestion(F)} << 1;
    QTest::newRow("delete volume, full, signed out: save to a text file")
        << Change::DeleteVolume << F << Account::SignedOut << true << toFile << Version::None << Version::Typed
        << Version::Unchecked << QStringList{deleteQuestion(F)} << 0;
    QTest::newRow("delete book, busy, synced: try again")
        << Change::DeleteBook << B << Account::Synced << true << retry << Version::None << Version::Typed
        << Version::Unchecked << QStringList{deleteQuestion(B)} << 1;
    QTest::newRow("delete book, full, never synced: save to a text file")
        << Change::DeleteBook << F << Account::NeverSynced << true << toFile << Version::None << Version::Typed
        << Version::Unchecked << QStringList{deleteQuestion(F)} << 0;
    // The typed text wins over the pulled one in the row and on the tab. The pulled text has to be
    // in the history instead, and the writer is told of it.
    QTest::newRow("pull that updates, full")
        << Change::PullUpdate << F << Account::Synced << true << -1 << Version::Typed << Version::None << Version::Typed
        << QStringList{changed} << 1;
    QTest::newRow("pull that updates, busy")
        << Change::PullUpdate << B << Account::Synced << true << -1 << Version::Typed << Version::None << Version::Typed
        << QStringList{changed} << 1;
    // With the chapter gone there is no live row to store into, so the typed text goes to the bin
    // and no saved toast appears.
    QTest::newRow("pull that deletes, full")
        << Change::PullDelete << F << Account::Synced << true << -1 << Version::None << Version::Typed << Version::None
        << QStringList{deleted} << 0;
    QTest::newRow("move, full, synced") << Change::MoveToOtherVolume << F << Account::Synced << true << -1
                                        << Version::Typed << Version::None << Version::Typed << QStringList() << 1;
    QTest::newRow("move, busy, never synced")
        << Change::MoveToOtherVolume << B << Account::NeverSynced << true << -1 << Version::Typed << Version::None
        << Version::Typed << QStringList() << 1;
    QTest::newRow("move, full, signed out") << Change::MoveToOtherVolume << F << Account::SignedOut << true << -1
                                            << Version::Typed << Version::None << Version::Typed << QStringList() << 1;
    // The replacement has to work on the kept text. Done on the stored row alone, it would give
    // the old opening without the paste.
    QTest::newRow("replace in the whole book, full, synced")
        << Change::ReplaceInBook << F << Account::Synced << true << -1 << Version::Replaced << Version::None
        << Version::Replaced << QStringList{QStringLiteral("toast:") + BookLogic::replaceBookDone} << 1;
    QTest::newRow("replace in the whole book, full, never synced")
        << Change::ReplaceInBook << F << Account::NeverSynced << true << -1 << Version::Replaced << Version::None
        << Version::Replaced << QStringList{QStringLiteral("toast:") + BookLogic::replaceBookDone} << 1;
    QTest::newRow("restore from history, full, signed out")
        << Change::RestoreFromHistory << F << Account::SignedOut << true << -1 << Version::Restored << Version::None
        << Version::Restored << QStringList() << 1;
}

// Runs in a fixed order: prepare the other device, open the tab, let the save fail, make the
// change, then let the queue try again. After that it looks at the row, the bin, the tab, the
// history, the text file and the log.
void TestUnsavedChapter::keptTextSurvivesAnotherChangeOfItsChapter()
{
    QFETCH(Change, change);
    QFETCH(DbFault::Kind, kind);
    QFETCH(Account, account);
    QFETCH(bool, liftedFirst);
    QFETCH(int, answer);
    QFETCH(Version, stored);
    QFETCH(Version, binned);
    QFETCH(Version, tab);
    QFETCH(QStringList, told);
    QFETCH(int, savedToasts);

    // Comes before the tab fixture, whose callback already signs on to its clients, and so
    // outlives it too.
    SyncFixture sync;
    if (account != Account::SignedOut)
        sync.signIn();
    const QString otherText = QStringLiteral("　　乙在另一台设备上改写了这一章。");
    // Another device takes the book, then changes or deletes the chapter, before this one's tab opens.
    bool prepared = false;
    // A QVERIFY in here would leave only the lambda and let the test go on. Each failure returns
    // early instead, and the flag is checked outside.
    TabFixture f(oldText, QStringLiteral("第一章"), [&](BookFixture &book) {
        const QString id = book.small.chapters.first().id;
        if (account == Account::Synced && !exchange())
            return;
        if (change == Change::PullUpdate || change == Change::PullDelete) {
            // Client 1 first fetches the book, then changes or deletes the chapter and exchanges
            // again. Client 0 comes back without an exchange, so the change is still waiting for
            // it when the test pulls.
            sync.useClient(1);
            if (!exchange())
                return;
            TimeUtils::advance(60'000);
            if (change == Change::PullUpdate)
                await(ArticleHelper::updateText(id, otherText));
            else if (!await(ArticleHelper::remove(*SyncFixture::stored<Article>(id), false)))
                return;
            if (!exchange())
                return;
            sync.useClient(0);
        }
        prepared = true;
    });
    QVERIFY(prepared);
    const QString id = f.id();
    // With an empty history, value(0) gives a default entry instead of failing; the check on the
    // next line catches its empty text.
    const QString restored = await(HistoryHelper::queryList(id)).value(0).text;
    QVERIFY(!restored.isEmpty());
    // The word occurs once, in the opening, so this differs from the typed text in two characters.
    QString replaced = typedText();
    replaced.replace(QStringLiteral("开头"), QStringLiteral("起首"));
    // None and Unchecked both become a marker that no text here equals, so an absent chapter can
    // go through the same comparison as a present one.
    const auto textOf = [&](Version v) {
        switch (v) {
        case Version::Old:
            return oldText;
        case Version::Typed:
            return typedText();
        case Version::Replaced:
            return replaced;
        case Version::Restored:
            return restored;
        default:
            return QStringLiteral("<none>");
        }
    };

    // The paste fails and is kept; the queue tries it again only when this test says so.
    ArticleSaveQueue::holdRetries(true);
    auto fault = std::make_unique<DbFault>(kind);
    QVERIFY(fault->isActive());
    f.caretInBody();
    f.tab->setText(OvTextValue{typedText()});
    QTRY_VERIFY_WITH_TIMEOUT(f.tab->isUnsaved(), TabFixture::slowWait);
    QCOMPARE(ArticleSaveStatus::instance().reason(id), reasonOf(kind));
    // The retries are held, so the text stays unsaved although the database works again. The
    // change therefore meets a kept text and not one stored a moment earlier.
    if (liftedFirst)
        fault.reset();

    RecordingUiBridge &ui = f.book.ui.bridge();
    const QStringList &log = f.book.ui.log();
    QTemporaryDir folder;
    auto dialogs = std::make_shared<SaveTo>();
    dialogs->answer = folder.filePath(QStringLiteral("第一章.txt"));
    PlatformServices::put<FileDialogService>(dialogs);
    if (answer >= 0)
        ui.chooseAnswers = {answer};
    ui.confirmAnswers = {true};
    const QPointer<TagLogic> shown = f.tab;

    TimeUtils::advance(60'000);
    bool failed = false;
    try {
        switch (change) {
        case Change::DeleteChapter:
            // As the delete dialog runs it.
            await(ArticleHelper::remove(*f.stored(), true));
            // Reached only when the delete succeeds; a DbError jumps past it to the catch below.
            SyncUtils::modifySync(true);
            break;
        case Change::DeleteVolume:
            await(VolumeHelper::remove(f.book.small.volumes.first(), true));
            SyncUtils::modifySync(true);
            break;
        case Change::DeleteBook:
            await(BookHelper::remove(f.book.small.book));
            SyncUtils::modifySync(true);
            break;
        case Change::PullUpdate:
        case Change::PullDelete:
            QVERIFY(exchange());
            break;
        case Change::MoveToOtherVolume:
            await(ArticleHelper::moveToVolume(*f.stored(), f.book.small.volumes.at(1).id));
            break;
        case Change::ReplaceInBook:
            QVERIFY(await(f.book.logic->showReplaceWithBook(QStringLiteral("开头"), QStringLiteral("起首"))));
            break;
        case Change::RestoreFromHistory:
            // Restoring is one more edit of the tab, so this text takes the place of the kept one
            // in the queue.
            f.tab->setText(OvTextValue{restored});
            break;
        }
    } catch (const DbError &) {
        failed = true;
    }
    // A change must throw exactly when the fault was still on, so an unexpected database error in
    // any other row fails here.
    QCOMPARE(failed, !liftedFirst);
    sync.settle();
    BookFixture::settle();

    // Then the queue's next try.
    fault.reset();
    // As the retries are held, this call is what starts the next try. By now the fault is gone in
    // every row.
    ArticleSaveQueue::retryNow();
    QTRY_VERIFY_WITH_TIMEOUT(ArticleSaveQueue::isIdle(), TabFixture::slowWait);
    sync.settle();
    BookFixture::settle();

    // A deleted chapter may still have a row, marked as deleted. It counts as no live chapter,
    // just like a missing row.
    const std::optional<Article> row = SyncFixture::stored<Article>(id);
    QCOMPARE(row && !row->isDeleted() ? row->text : textOf(Version::None), textOf(stored));

    // The bin (besides the rows another device's delete brings), and a restore of what it holds into a book of
    // its own.
    QList<Recycle> bin;
    // Counts by text alone, whatever the name, so a second copy of the typed text is noticed. For
    // the row that loses the text, one bin entry with the old text is expected and this stays 0.
    int typedInBin = 0;
    for (const Recycle &recycle : await(RecycleHelper::queryAll())) {
        if (recycle.name == QStringLiteral("第一章") && recycle.text == textOf(binned))
            bin << recycle;
        if (recycle.text == typedText())
            ++typedInBin;
    }
    QCOMPARE(bin.size(), binned == Version::None ? 0 : 1);
    QCOMPARE(typedInBin, binned == Version::Typed ? 1 : 0);
    if (!bin.isEmpty()) {
        // The book is new and empty, so the single chapter found in it afterwards can only be the
        // restored one.
        const Book into
            = *await(BookHelper::insert(QStringLiteral("恢复"), QString(), QString(), QString(), false, false));
        QCOMPARE(await(RecycleHelper::recovery({bin.first()}, into, ArticleType::chapter)).restored, 1);
        const QList<Article> back = await(ArticleHelper::queryArticles(ArticleType::chapter, into.id, QString()));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().text, textOf(binned));
    }

    // The tab shows the writer's latest with its undo steps, and one more key stores that with the key.
    if (tab != Version::Unchecked) {
        QTRY_COMPARE_WITH_TIMEOUT(bool(shown), tab != Version::None, TabFixture::slowWait);
        QCOMPARE(f.book.tabIds().contains(id), tab != Version::None);
    }
    if (shown && tab != Version::Unchecked) {
        QCOMPARE(f.tab->textController()->text(), textOf(tab));
        if (change != Change::ReplaceInBook)
            QVERIFY(f.tab->undoUtils().canUndo());
        f.caretInBody();
        TabFixture::type(f.body(), QStringLiteral("尾"));
        // The whole text must be stored and not just the key: for Typed that is 9,004 + 1 = 9,005
        // characters.
        QCOMPARE(f.storedText(), textOf(tab) + QStringLiteral("尾"));
    }

    // The other device's version stays in the chapter's history.
    if (change == Change::PullUpdate) {
        QStringList versions;
        for (const History &history : await(HistoryHelper::queryList(id)))
            versions << history.text;
        // The versions may hold the long paste, so the failure message is cut to 200 characters.
        QVERIFY2(versions.contains(otherText), qPrintable(versions.join(u'|').left(200)));
    }
    // Holds for the failed delete as well: the file has the text although the chapter was not
    // removed.
    if (answer == int(ArticleCloseGuard::Answer::SaveToFile)) {
        QFile file(*dialogs->answer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), typedText());
    }

    BookFixture::settle();
    for (const QString &entry : told)
        QCOMPARE(count(log, entry), 1);
    // The toast may name the chapter or call it 本章. Adding both up makes 1 mean a single toast
    // under either name.
    QCOMPARE(count(log, QStringLiteral("toast:“第一章”已保存")) + count(log, QStringLiteral("toast:“本章”已保存")),
        savedToasts);
    // A volume or book deleted while open leaves its tab to the next sync's check, which closes it so.
    if (tab != Version::Unchecked)
        QVERIFY(log.filter(QStringLiteral("message:未找到文章")).isEmpty());
    // Counts questions of any wording, so a second one with another message fails here too.
    QCOMPARE(log.filter(QStringLiteral("choose:")).size(), answer >= 0 ? 1 : 0);
    QVERIFY(ui.notices.isEmpty());
    QVERIFY(ArticleSaveQueue::isIdle());
}

void TestUnsavedChapter::retriedSaveUpdatesTheTab_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warns");
    QTest::newRow("the count follows") << QStringLiteral("　　开头") + paste() << false;
    QTest::newRow("past the word limit") << QStringLiteral("雪").repeated(int(TagLogic::wordsLimit) + 1) << true;
}

// Stored by the queue's own retry, the text shows on its tab as after a keystroke's save: the stored row's counts,
// and the word-limit warning for a chapter past the limit.
void TestUnsavedChapter::retriedSaveUpdatesTheTab()
{
    QFETCH(QString, text);
    QFETCH(bool, warns);
    TabFixture f(QStringLiteral("　　开头"));
    // The tab's own row may lag behind the database after opening. Without this wait the count
    // taken next could be an outdated one.
    QTRY_COMPARE(f.tab->articleRow().wordsNumAll, f.stored()->wordsNumAll);
    const qint64 before = f.tab->articleRow().wordsNumAll;
    DbFault fault(DbFault::Kind::Full);
    QVERIFY(fault.isActive());
    f.caretInBody();
    f.tab->setText(OvTextValue{text});
    QTRY_VERIFY_WITH_TIMEOUT(f.tab->isUnsaved(), TabFixture::slowWait);
    // A failed save must leave the count alone, since it describes the stored text.
    QCOMPARE(f.tab->articleRow().wordsNumAll, before);

    fault.lift();
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->isUnsaved(), 2 * TabFixture::slowWait);
    QCOMPARE(f.storedText(), text);
    const qint64 stored = f.stored()->wordsNumAll;
    QVERIFY(stored > before);
    // The mark can clear before the tab's row is refreshed, hence another wait.
    QTRY_COMPARE(f.tab->articleRow().wordsNumAll, stored);
    const QString warning = QStringLiteral("message:") + TagLogic::wordsLimitTitle + u'|' + TagLogic::wordsLimitMessage;
    QTRY_COMPARE(f.tab->wordsLimitWarned(), warns);
    QCOMPARE(f.book.ui.log().count(warning), warns ? 1 : 0);
}

// The question names two chapters. One of them is stored while it is up (a newer, shorter text of it fits): the
// question stays for the other. Once the queue's retry stores that one too, the question goes and both tabs close.
void TestUnsavedChapter::questionStaysUntilEveryTextItNamesIsStored()
{
    TabFixture f(QStringLiteral("　　开头"));
    const QPointer<TagLogic> first = f.tab;
    f.book.logic->openTabPage(f.book.small.chapters[1], false);
    // The tab just opened is the current one. Comparing it with the first makes sure that a second
    // tab exists.
    const QPointer<TagLogic> second = f.book.logic->curTagLogic().value();
    QVERIFY(second && second != first);
    DbFault fault(DbFault::Kind::Full);
    QVERIFY(fault.isActive());
    const QString typed = QStringLiteral("　　开头") + paste();
    first->setText(OvTextValue{typed});
    second->setText(OvTextValue{paste()});
    QTRY_VERIFY_WITH_TIMEOUT(first->isUnsaved() && second->isUnsaved(), TabFixture::slowWait);

    RecordingUiBridge &ui = f.book.ui.bridge();
    // Leaves the question unanswered, so that only the storing of the texts can take it away.
    ui.chooseAnswers = {RecordingUiBridge::stayOpen};
    f.book.logic->closeAllTabsAsked();
    QTRY_COMPARE_WITH_TIMEOUT(ui.openQuestions, 1, TabFixture::slowWait);
    // Three characters replace the 9,000 kept for this chapter, and they can be stored with the
    // fault still on.
    second->setText(OvTextValue{QStringLiteral("　　短")});
    QTRY_VERIFY_WITH_TIMEOUT(!second->isUnsaved(), TabFixture::slowWait);
    BookFixture::settle();
    QCOMPARE(ui.openQuestions, 1);
    QVERIFY(first && second);

    fault.lift();
    // Nobody has answered, so both tabs can close only because the last text named in the question
    // was stored.
    QTRY_VERIFY_WITH_TIMEOUT(!first && !second, 2 * TabFixture::slowWait);
    QCOMPARE(ui.openQuestions, 0);
    QCOMPARE(f.book.ui.log().count(QStringLiteral("withdrawn:") + ArticleCloseGuard::questionTitle), 1);
    // Not asked again: nothing was left to ask about.
    QCOMPARE(f.book.ui.log().filter(QStringLiteral("choose:")).size(), 1);
    // Both tabs are gone by now, so the id comes from the book's data and the row is read straight
    // from the database.
    const QString id = f.book.small.chapters[0].id;
    await(ArticleHelper::waitForSaves(id));
    QCOMPARE(BookFixture::stored<Article>(id)->text, typed);
}

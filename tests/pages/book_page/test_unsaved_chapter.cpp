#include "test_unsaved_chapter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/helper/article_close_guard.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"
#include "support/db_fault.h"
#include "tab_fixture.h"

Q_DECLARE_METATYPE(DbFault::Kind)

namespace {

// A paste of 9,000 characters: the chapter must grow by far more than the room SQLite has left in its pages.
QString paste()
{
    return QStringLiteral("春眠不觉晓，处处闻啼鸟。").repeated(750);
}

// Answers the save dialog with a path of the test's.
class SaveTo final : public FileDialogService
{
public:
    std::optional<QString> answer;
    int asked = 0;

    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openImage(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> savePath(QString, QString, QString) override
    {
        ++asked;
        co_return std::optional<QString>(answer);
    }
};

int count(const QStringList &log, const QString &entry)
{
    return int(log.count(entry));
}

} // namespace

void TestUnsavedChapter::cleanup()
{
    // A text kept after a failure would be tried again in the next test's database.
    for (const QString &id : ArticleSaveQueue::pendingArticles())
        ArticleSaveQueue::discard(id);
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

void TestUnsavedChapter::failedSaveIsToldMarkedAndRetried()
{
    QFETCH(DbFault::Kind, kind);
    QFETCH(QString, reason);
    TabFixture f(QStringLiteral("　　开头"));
    const QStringList &log = f.book.ui.log();
    QSignalSpy marks(f.tab, &TagLogic::unsavedChanged);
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
    QTRY_COMPARE_WITH_TIMEOUT(ArticleSaveQueue::unsavedText(f.id(), ArticlePart::Text), typed, TabFixture::slowWait);
    QVERIFY(f.tab->isUnsaved());

    // Once the cause goes, the kept text is stored without another key.
    fault.lift();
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
    auto fault = std::make_unique<DbFault>(DbFault::Kind::Full);
    QVERIFY(fault->isActive());
    const QString typed = QStringLiteral("　　开头") + paste();
    f.tab->setText(OvTextValue{typed});
    QTRY_VERIFY_WITH_TIMEOUT(f.tab->isUnsaved(), TabFixture::slowWait);

    RecordingUiBridge &ui = f.book.ui.bridge();
    ui.chooseAnswers = {answer};
    // The writer makes room before trying again.
    ui.onChoose = [&fault](int given) {
        if (given == int(ArticleCloseGuard::Answer::Retry))
            fault.reset();
    };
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

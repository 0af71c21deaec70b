#include "test_text_storage.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/history_helper.h"
#include "core/utils/string_utils.h"
#include "support/random_edits.h"
#include "support/text_read_counter.h"

namespace {

struct StoredBytes
{
    QByteArray bytes;
    QString type;
};

// The stored text as the database holds it, without any conversion.
StoredBytes storedBytes(const QString &id)
{
    return await(AppDb::run([id](QSqlDatabase &db) {
        const QList<QSqlRecord> rows = SqlUtils::select(
            db, QStringLiteral("SELECT CAST(text AS BLOB), typeof(text) FROM tb_article WHERE id = ?"), {id});
        return rows.isEmpty() ? StoredBytes{}
                              : StoredBytes{rows.first().value(0).toByteArray(), rows.first().value(1).toString()};
    }));
}

// The process's resident memory.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? -1 : fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of the article in a copy of the database's files as they are on disk now (the file and its log, no
// memory of the running connection): what a program killed at this moment would find at its next start.
QString textInCopyOnDisk(const QString &dbPath, const QString &id)
{
    QTemporaryDir dir;
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("copy.db"));
    if (!QFile::copy(dbPath, copy) || !QFile::copy(dbPath + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return QStringLiteral("<no copy>");
    QString text = QStringLiteral("<missing>");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy_on_disk"));
        db.setDatabaseName(copy);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT text FROM tb_article WHERE id = ?"));
            query.addBindValue(id);
            if (query.exec() && query.next())
                text = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copy_on_disk"));
    return text;
}

} // namespace

void TestTextStorage::init()
{
    m_f = std::make_unique<HelperFixture>();
}

void TestTextStorage::cleanup()
{
    AppDb::setIdleCheckpointDelay(AppDb::idleCheckpointMs);
    m_f.reset();
}

void TestTextStorage::saveStoresTheTextAsUtf8AndReadsNoTextBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("leading byte order mark") << QStringLiteral("\ufeff前后");
    QTest::newRow("byte order mark alone") << QStringLiteral("\ufeff");
    QTest::newRow("no-break space, line and paragraph separators")
        << QStringLiteral("　　甲\u00a0乙\u2028丙\u2029丁\ufeff");
    QTest::newRow("outside the basic plane") << QStringLiteral("　　𠮷😀👩‍👧");
    QTest::newRow("every kind of line break") << QStringLiteral("a\r\nb\rc\n");
    QTest::newRow("empty") << QString();
}

void TestTextStorage::saveStoresTheTextAsUtf8AndReadsNoTextBack()
{
    QFETCH(QString, text);
    const Article chapter = m_f->small.chapters[4];
    // The save after this one replaces a text that is kept as a snapshot (the first of the article).
    const StoredBytes before = storedBytes(chapter.id);
    {
        TextReadCounter counter;
        await(ArticleHelper::updateText(chapter.id, text));
        QCOMPARE(counter.reads(), QStringList());
    }
    const StoredBytes stored = storedBytes(chapter.id);
    QCOMPARE(stored.type, QStringLiteral("text"));
    QCOMPARE(stored.bytes.toHex(' '), text.toUtf8().toHex(' '));
    QCOMPARE(HelperFixture::stored<Article>(chapter.id)->text, text);
    const QList<History> snapshots = await(HistoryHelper::queryList(chapter.id));
    QCOMPARE(snapshots.size(), 1);
    QCOMPARE(snapshots.first().text.toUtf8(), before.bytes);

    // The event carries the saved text; the tab and the catalogue take it from there.
    m_f->events->settle();
    const QList<EventArticleUpdate> updates = m_f->events->all<EventArticleUpdate>();
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.first().article.text, text);
    QCOMPARE(updates.first().article.name, chapter.name);
    QCOMPARE(updates.first().article, *HelperFixture::stored<Article>(chapter.id));
}

void TestTextStorage::editsInARowAreStoredAsTheFieldHoldsThem()
{
    // Three articles edited in turn: a save starts from the article's previous one while it is among the last two
    // saved, and from nothing once another two came between.
    const QList<Article> articles{m_f->small.chapters[4], m_f->small.chapters[3], m_f->small.notes[0]};
    RandomEdits edits(8);
    QList<QString> fields;
    for (const Article &article : articles) {
        fields << QStringLiteral("　　") + edits.text(300);
        await(ArticleHelper::updateText(article.id, fields.last()));
    }
    QRandomGenerator pick(8);
    for (int step = 0; step < 120; ++step) {
        const int which = step % 10 < 7 ? 0 : pick.bounded(3);
        // Now and then a few keystrokes in a row without waiting: a newer text replaces the waiting one.
        const int keystrokes = step % 5 == 0 ? 3 : 1;
        std::vector<QCoro::Task<>> saves;
        for (int k = 0; k < keystrokes; ++k) {
            fields[which] = edits.edit(fields[which]);
            saves.push_back(ArticleHelper::updateText(articles[which].id, fields[which]));
        }
        for (QCoro::Task<> &save : saves)
            await(std::move(save));
        const QString where = QStringLiteral("step %1, article %2").arg(step).arg(which);
        const StoredBytes stored = storedBytes(articles[which].id);
        QVERIFY2(stored.bytes == fields[which].toUtf8(), qPrintable(where));
        const Article row = *HelperFixture::stored<Article>(articles[which].id);
        const WordsBean counts = StringUtils::_countWords(fields[which]);
        QVERIFY2(row.wordsNumText == counts.wordsNumText(), qPrintable(where));
        QVERIFY2(row.wordsNumAll == counts.wordsNumAll(), qPrintable(where));
    }
}

void TestTextStorage::savesOnlyAppendToTheLogUntilThePause()
{
    // No pause between the saves, however slow the machine.
    AppDb::setIdleCheckpointDelay(600'000);
    const Article chapter = m_f->small.chapters[4];
    const QString dbPath = m_f->db->dbPath();
    // About 180 pages a save: together far more than the log held before it was copied into the file. Each text
    // has another length, as typing makes it, so that no save can write only the pages that changed.
    const int saves = 8;
    auto prose = [](int i) { return QString(250'000 + i, QChar(0x6587)); };
    // Repeated, so that some copy lies within one page of the file, whatever the page boundaries.
    auto marker = [](int i) { return QStringLiteral("《记号%1》").arg(i).repeated(1000); };
    for (int i = 0; i < saves; ++i) {
        TimeUtils::advance(1);
        await(ArticleHelper::updateText(chapter.id, prose(i) + marker(i)));
    }
    // Every save is in the log, none was copied into the file yet; a program killed now finds the last one.
    const QByteArray file = fileBytes(dbPath);
    for (int i = 0; i < saves; ++i)
        QVERIFY2(!file.contains(marker(i).left(5).toUtf8()), qPrintable(marker(i).left(5)));
    QVERIFY(fileBytes(dbPath + QStringLiteral("-wal")).contains(marker(saves - 1).left(5).toUtf8()));
    QCOMPARE(textInCopyOnDisk(dbPath, chapter.id), prose(saves - 1) + marker(saves - 1));

    // Once the database has nothing to do, the log goes into the file.
    AppDb::setIdleCheckpointDelay(10);
    await(AppDb::run([](QSqlDatabase &) {}));
    QTRY_VERIFY_WITH_TIMEOUT(fileBytes(dbPath).contains(marker(saves - 1).left(5).toUtf8()), 30000);
    QCOMPARE(HelperFixture::stored<Article>(chapter.id)->text, prose(saves - 1) + marker(saves - 1));
}

void TestTextStorage::savesOfALongTextGiveTheirMemoryBack()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature) && __has_feature(address_sanitizer)
    QSKIP("the sanitizer's allocator keeps freed memory on purpose");
#endif
    // The recorder would keep every saved text with its event.
    m_f->events.reset();
    const Article chapter = m_f->small.chapters[4];
    QString field = QStringLiteral("　　") + QStringLiteral("山间的小路弯弯曲曲，").repeated(100'000);
    await(ArticleHelper::updateText(chapter.id, field));
    const qint64 before = residentBytes();
    QVERIFY(before > 0);
    // Keystrokes, each saved before the next: every save makes whole-text buffers on the pool and the database
    // thread, and frees those of the one before.
    for (int key = 0; key < 40; ++key) {
        TimeUtils::advance(1);
        field.insert(500'000 + key, QChar(0x5b57));
        await(ArticleHelper::updateText(chapter.id, field));
    }
    QCOMPARE(storedBytes(chapter.id).bytes, field.toUtf8());
    // Once the saves pause, what they freed goes back: the process holds about what it held before them.
    constexpr qint64 slack = 16 * 1024 * 1024;
    QTRY_VERIFY2_WITH_TIMEOUT(residentBytes() < before + slack,
        qPrintable(QStringLiteral("%1 MiB more than before the saves").arg((residentBytes() - before) >> 20)), 20000);
}

/*
 * Opens the program's database inside a fresh test environment and fills it with a known small
 * book. The environment must exist before the database opens, and the destructor closes the
 * database before the environment member goes. Each database step is awaited, so its effect is
 * there when the call returns.
 */
#include "support/db_fixture.h"

#include <QDir>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/database/book/book_dao.h"
#include "core/database/sql_utils.h"
#include "core/database/volume/volume_dao.h"
#include "core/utils/id_utils.h"
#include "core/utils/time_utils.h"

DbFixture::DbFixture()
    : m_env(std::make_unique<TestEnv>())
{
    await(AppDb::open());
}

DbFixture::~DbFixture()
{
    await(AppDb::close());
}

QString DbFixture::dbPath() const
{
    return AppDb::path();
}

void DbFixture::refuseWrites(bool refuse)
{
    // SQLite keeps query_only per connection, hence the job on AppDb's own. It holds until a call
    // with false or until the connection closes.
    await(AppDb::run([refuse](QSqlDatabase &db) {
        SqlUtils::exec(db, QStringLiteral("PRAGMA query_only = %1").arg(refuse ? 1 : 0));
    }));
}

SmallBook DbFixture::buildSmallBook(const QString &name)
{
    SmallBook small;
    qint64 seq = 0;
    const qint64 now = TimeUtils::now();
    // Gives each row a time one step after the last. seq is raised afterwards, so a row's own seq
    // is read after stamp(): the book gets 1, the first volume 2, its chapters 3 and 4, the second
    // volume 5.
    auto stamp = [&](Base &row) {
        row.id = IdUtils::createUUID();
        row.sync = SyncMark::add;
        row.createTime = now + seq;
        row.updateTime = now + seq;
        ++seq;
    };

    small.book.name = name;
    small.book.author = QStringLiteral("作者");
    stamp(small.book);
    small.book.seq = seq;
    small.book = *await(AppDb::bookDao().insert(small.book));

    auto addArticle = [&](const QString &title, const QString &type, const QString &volumeId, const QString &text) {
        Article a;
        stamp(a);
        a.name = title;
        a.type = type;
        a.bookId = small.book.id;
        a.volumeId = volumeId;
        a.text = text;
        a.seq = seq;
        // Counts UTF-16 units, indent and punctuation included: the first chapter's text counts 9.
        a.wordsNumText = text.size();
        a.wordsNumAll = text.size();
        return *await(AppDb::articleDao().insert(a));
    };

    int chapterNo = 1;
    for (const QString &volumeName : {QStringLiteral("第一卷"), QStringLiteral("第二卷")}) {
        Volume v;
        stamp(v);
        v.name = volumeName;
        v.bookId = small.book.id;
        v.seq = seq;
        v = *await(AppDb::volumeDao().insert(v));
        small.volumes << v;
        // chapterNo runs on across the volumes, so the second one holds chapters 3 and 4.
        for (int i = 0; i < 2; ++i, ++chapterNo) {
            small.chapters << addArticle(QStringLiteral("第%1章").arg(chapterNo), ArticleType::chapter, v.id,
                QStringLiteral("　　第%1章的正文。").arg(chapterNo));
        }
    }
    small.chapters << addArticle(
        QStringLiteral("番外"), ArticleType::chapter, QString(), QStringLiteral("　　番外的正文。"));
    small.notes << addArticle(QStringLiteral("大纲"), ArticleType::relate, QString(), QStringLiteral("　　大纲。"));
    small.notes << addArticle(QStringLiteral("人物"), ArticleType::relate, QString(), QStringLiteral("　　人物。"));
    return small;
}

#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "core/database/volume/volume.h"
#include "support/test_env.h"

// What SmallBook writes: one book with two volumes of two chapters each, one chapter outside every volume and
// two related notes.
struct SmallBook
{
    Book book;
    QList<Volume> volumes;
    QList<Article> chapters; // volume 1: [0], [1]; volume 2: [2], [3]; outside: [4]
    QList<Article> notes;
};

// A fresh environment with an open, empty database in it. Construct in init(), destroy in cleanup().
class DbFixture final
{
public:
    DbFixture();
    ~DbFixture();

    const TestEnv &env() const { return *m_env; }
    QString dbPath() const;

    // Makes SQLite refuse every write of the program's connection, as it refuses them on a file it could only
    // open for reading (SQLITE_READONLY), or take them again. Reads go on.
    static void refuseWrites(bool refuse);

    // Writes the small book straight through the table access classes (no domain rules involved), into whatever
    // database is open.
    static SmallBook buildSmallBook(const QString &name = QStringLiteral("小书"));

private:
    std::unique_ptr<TestEnv> m_env;
};

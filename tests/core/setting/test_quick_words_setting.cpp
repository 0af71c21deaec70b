/*
 * Checks the phrase list kept for each book, which is stored as the text of a JSON array under one
 * key per book. The tests edit the list through one object and then check three places: the list
 * in memory, the text in the preference file, and a second object built for the same book, which
 * has to read the same list back. A fresh environment is made around each test, so each one starts
 * without phrases.
 */
#include "test_quick_words_setting.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include "core/setting/quick_words_setting.h"
#include "core/setting/sp_error.h"
#include "pref_file.h"

namespace {

const QString kBook = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90");

// Gives an empty text when the file, the key or the value is absent, since each JSON lookup falls
// back to an empty result.
QString storedText()
{
    return prefFile().value(QStringLiteral("spQuickWords_") + kBook).toObject().value(QStringLiteral("v")).toString();
}

} // namespace

void TestQuickWordsSetting::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestQuickWordsSetting::cleanup()
{
    m_env.reset();
}

void TestQuickWordsSetting::editsAreStoredAsJsonArray()
{
    await(QuickWordsSetting::clear(QStringLiteral("never-had-phrases")));
    QVERIFY2(!QFile::exists(SpUtils::filePath()), "clearing a book without phrases writes nothing");

    // Quotes, a line break, a tab and a backslash must be escaped in the JSON text and come back
    // unchanged.
    const QString tricky = QStringLiteral("他说：\"走\"\n\t\\n");
    {
        QuickWordsSetting words(kBook);
        QCOMPARE(words.key(), QStringLiteral("spQuickWords_") + kBook);
        QVERIFY(words.value().isEmpty());
        QSignalSpy spy(&words.value(), &ObservableBase::changed);

        await(words.add(QStringLiteral("「」")));
        QCOMPARE(storedText(), QStringLiteral("[\"「」\"]"));
        await(words.add(tricky));
        await(words.add(QStringLiteral("……")));
        await(words.update(0, QStringLiteral("“”")));
        await(words.remove(2));
        QCOMPARE(words.value().value(), (QStringList{QStringLiteral("“”"), tricky}));
        // Three adds, one update and one remove, each reported once. The third phrase, index 2, is
        // the one removed, which leaves the updated first phrase and the tricky one.
        QCOMPARE(spy.count(), 5);
    }
    {
        QuickWordsSetting words(kBook);
        QCOMPARE(words.value().value(), (QStringList{QStringLiteral("“”"), tricky}));
        QCOMPARE(QuickWordsSetting::decode(storedText()), words.value().value());
    }

    await(QuickWordsSetting::clear(kBook));
    QVERIFY(!prefFile().contains(QStringLiteral("spQuickWords_") + kBook));
    QVERIFY(QuickWordsSetting(kBook).value().isEmpty());
}

void TestQuickWordsSetting::move_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("expected");

    // The target index counts after the phrase is taken out: without "a" the list is b, c, and
    // index 2 then puts it at the end.
    QTest::newRow("first to last") << 0 << 2 << QStringList{"b", "c", "a"};
    QTest::newRow("last to first") << 2 << 0 << QStringList{"c", "a", "b"};
    QTest::newRow("one down") << 0 << 1 << QStringList{"b", "a", "c"};
    QTest::newRow("in place") << 1 << 1 << QStringList{"a", "b", "c"};
}

void TestQuickWordsSetting::move()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);

    QuickWordsSetting words(kBook);
    for (const char *p : {"a", "b", "c"})
        await(words.add(QString::fromLatin1(p)));
    await(words.move(from, to));
    QCOMPARE(words.value().value(), expected);
    // A second object reads the list from the store, so this shows that the move was saved too.
    QCOMPARE(QuickWordsSetting(kBook).value().value(), expected);
}

void TestQuickWordsSetting::storedTextThatIsNotAListGivesNoPhrases_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("not json") << "a, b";
    QTest::newRow("object") << R"({"a": 1})";
    QTest::newRow("list with a number") << R"(["a", 1])";
    QTest::newRow("empty text") << "";
}

void TestQuickWordsSetting::storedTextThatIsNotAListGivesNoPhrases()
{
    QFETCH(QString, stored);
    await(SpUtils::putString(QuickWordsSetting::keyOf(kBook), stored));
    QuickWordsSetting words(kBook);
    QVERIFY(words.value().isEmpty());
    // Adding starts from the empty list and replaces the unreadable text, so nothing of the old
    // value remains.
    await(words.add(QStringLiteral("x")));
    QCOMPARE(storedText(), QStringLiteral("[\"x\"]"));
}

void TestQuickWordsSetting::unsavableListIsKept()
{
    QuickWordsSetting words(kBook);
    await(words.add(QStringLiteral("a")));
    await(words.add(QStringLiteral("b")));

    // The file cannot be written: the phrases stay as changed, kept in memory until it can.
    SpUtils::init(unwritablePath(m_env->root()));
    await(words.add(QStringLiteral("c")));
    // From a, b, c the move gives b, a, c; removing index 0 then leaves a, c.
    await(words.move(0, 1));
    await(words.remove(0));
    QCOMPARE(words.value().value(), (QStringList{"a", "c"}));
    // Each edit stores the whole list, so a new object finds "a" as well, although it was added
    // before the switch to the other path.
    QCOMPARE(QuickWordsSetting(kBook).value().value(), (QStringList{"a", "c"}));
}

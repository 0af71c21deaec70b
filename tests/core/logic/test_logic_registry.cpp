/*
 * Checks a registry of logic objects that are looked up by type and tag and released together with
 * the object that owns them. The logic classes here write "name:init" and "name:close" into one
 * journal held by the test class, and the tests compare that list to see which hooks ran and in
 * what order. Objects registered through put get a tag of their own, those through putByType are
 * found by type alone, and permanent ones stay until clear. The registry is one shared instance,
 * so cleanup has to empty it between tests.
 */
#include <QPointer>
#include <QTest>

#include "core/logic/logic_registry.h"
#include "core/logic/logic_utils.h"

namespace {

// Records its hooks in a shared journal, so tests see the order across objects.
class JournalLogic : public LogicBase
{
public:
    JournalLogic(QString name, QStringList *journal)
        : m_name(std::move(name))
        , m_journal(journal)
    { }

protected:
    void onInit() override { m_journal->append(m_name + QStringLiteral(":init")); }
    void onClose() override { m_journal->append(m_name + QStringLiteral(":close")); }

private:
    QString m_name;
    QStringList *m_journal;
};

// Adds nothing but a distinct type: the registry looks up by type, so two classes with the same
// behaviour are needed to show that one is not found as the other.
class BookLikeLogic final : public JournalLogic
{
public:
    using JournalLogic::JournalLogic;
};

class ShelfLikeLogic final : public JournalLogic
{
public:
    using JournalLogic::JournalLogic;
};

// A logic object that registers another one when it closes (a screen handing over to the next).
class HandOverLogic final : public LogicBase
{
public:
    explicit HandOverLogic(QStringList *journal)
        : m_journal(journal)
    { }

protected:
    // Changes the registry from inside a close hook, that is, while the registry is still busy
    // releasing this object.
    void onClose() override { LogicUtils::putPermanent(new ShelfLikeLogic(QStringLiteral("next"), m_journal)); }

private:
    QStringList *m_journal;
};

} // namespace

class TestLogicRegistry : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void registeringRunsInitAtOnceAndFindsByTypeAndTag();
    void twoOpeningsGetTwoObjects();
    void closingAScreenReleasesOnlyItsOwn();
    void destroyedOwnerReleasesToo();
    void permanentSurvivesScreensUntilClear();
    void sameTypeAndTagReplacesThePrevious();
    void closeHookMayRegisterAnother();

private:
    QStringList m_journal;
};

void TestLogicRegistry::cleanup()
{
    // Clearing runs the close hooks, which still write to m_journal, so the journal is emptied
    // last; otherwise their entries would show up in the next test.
    LogicRegistry::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_journal.clear();
}

void TestLogicRegistry::registeringRunsInitAtOnceAndFindsByTypeAndTag()
{
    QObject screen;
    auto *book = LogicRegistry::instance().put(new BookLikeLogic(QStringLiteral("book"), &m_journal), {}, &screen);
    QCOMPARE(m_journal, QStringList{"book:init"});
    QCOMPARE(LogicUtils::find<BookLikeLogic>(), book);
    // By type only: another type, or the same type under a tag, finds nothing.
    QCOMPARE(LogicUtils::find<ShelfLikeLogic>(), nullptr);
    QCOMPARE(LogicUtils::find<BookLikeLogic>(QStringLiteral("other")), nullptr);

    QVERIFY(LogicRegistry::instance().remove<BookLikeLogic>());
    QCOMPARE(m_journal, (QStringList{"book:init", "book:close"}));
    // The first removal took the only match, so a second one reports false.
    QVERIFY(!LogicRegistry::instance().remove<BookLikeLogic>());
    // Removal closes at once but deletes later: the pointer is still valid here and turns null
    // once the deferred delete is delivered.
    QPointer<BookLikeLogic> gone = book;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
}

void TestLogicRegistry::twoOpeningsGetTwoObjects()
{
    QObject first;
    QObject second;
    auto *a = LogicUtils::put(new BookLikeLogic(QStringLiteral("a"), &m_journal), &first);
    auto *b = LogicUtils::put(new BookLikeLogic(QStringLiteral("b"), &m_journal), &second);
    QVERIFY(a != b);
    QVERIFY(!a->tag().isEmpty());
    QVERIFY(a->tag() != b->tag());
    QCOMPARE(LogicUtils::find<BookLikeLogic>(a->tag()), a);
    QCOMPARE(LogicUtils::find<BookLikeLogic>(b->tag()), b);
}

void TestLogicRegistry::closingAScreenReleasesOnlyItsOwn()
{
    // A route holding a screen that registered its logic, and another screen's logic beside it.
    QObject route;
    // A child of route, not route itself, so the release below has to find owners further down the
    // object tree.
    auto *screen = new QObject(&route);
    QObject otherScreen;
    auto *mine = LogicUtils::put(new BookLikeLogic(QStringLiteral("mine"), &m_journal), screen);
    auto *other = LogicUtils::put(new BookLikeLogic(QStringLiteral("other"), &m_journal), &otherScreen);
    const QString otherTag = other->tag();

    LogicRegistry::instance().releaseWithin(&route);
    QCOMPARE(m_journal, (QStringList{"mine:init", "other:init", "mine:close"}));
    QVERIFY(mine->isClosed());
    // Reading the tag of the closed object works because its deletion is deferred and no events
    // have been processed since.
    QCOMPARE(LogicUtils::find<BookLikeLogic>(mine->tag()), nullptr);
    QCOMPARE(LogicUtils::find<BookLikeLogic>(otherTag), other);

    // The screen going away later does not close its logic a second time.
    delete screen;
    QCOMPARE(m_journal.count(QStringLiteral("mine:close")), 1);
}

void TestLogicRegistry::destroyedOwnerReleasesToo()
{
    auto *screen = new QObject;
    LogicUtils::putByType(new BookLikeLogic(QStringLiteral("book"), &m_journal), screen);
    QVERIFY(LogicUtils::find<BookLikeLogic>());
    delete screen;
    QCOMPARE(LogicUtils::find<BookLikeLogic>(), nullptr);
    QCOMPARE(m_journal.last(), QStringLiteral("book:close"));
}

void TestLogicRegistry::permanentSurvivesScreensUntilClear()
{
    QObject route;
    auto *shelf = LogicUtils::putPermanent(new ShelfLikeLogic(QStringLiteral("shelf"), &m_journal));
    auto *book = LogicUtils::putByType(new BookLikeLogic(QStringLiteral("book"), &m_journal), &route);
    QVERIFY(shelf->isPermanent());
    LogicRegistry::instance().releaseWithin(&route);
    // Even naming the permanent object itself as the root does not release it.
    LogicRegistry::instance().releaseWithin(shelf);
    QCOMPARE(LogicUtils::find<ShelfLikeLogic>(), shelf);
    QVERIFY(book->isClosed());

    // Restarting the screen tree lets everything go, newest first.
    LogicUtils::putPermanent(new BookLikeLogic(QStringLiteral("main"), &m_journal));
    LogicRegistry::instance().clear();
    QCOMPARE(LogicRegistry::instance().count(), 0);
    // Only the last two entries matter: "main" was registered after "shelf", so it closes first.
    QCOMPARE(m_journal.mid(m_journal.size() - 2), (QStringList{"main:close", "shelf:close"}));
}

void TestLogicRegistry::sameTypeAndTagReplacesThePrevious()
{
    QObject editor;
    QObject reopened;
    auto *first = LogicUtils::putByType(new BookLikeLogic(QStringLiteral("first"), &m_journal), &editor);
    auto *second = LogicUtils::putByType(new BookLikeLogic(QStringLiteral("second"), &m_journal), &reopened);
    // The old object closes before the new one is initialised, so two objects under the same type
    // and tag are not open at once.
    QCOMPARE(m_journal, (QStringList{"first:init", "first:close", "second:init"}));
    QVERIFY(first->isClosed());
    QCOMPARE(LogicUtils::find<BookLikeLogic>(), second);

    // The old screen closing afterwards leaves the new one's object alone.
    LogicRegistry::instance().releaseWithin(&editor);
    QCOMPARE(LogicUtils::find<BookLikeLogic>(), second);
}

// The release must cope with an entry added while it runs: the new permanent object has to stay
// and the closing one has to go.
void TestLogicRegistry::closeHookMayRegisterAnother()
{
    QObject screen;
    LogicUtils::putByType(new HandOverLogic(&m_journal), &screen);
    LogicRegistry::instance().releaseWithin(&screen);
    QVERIFY(LogicUtils::find<ShelfLikeLogic>());
    QCOMPARE(LogicUtils::find<HandOverLogic>(), nullptr);
}

QTEST_GUILESS_MAIN(TestLogicRegistry)
#include "test_logic_registry.moc"

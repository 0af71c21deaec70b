#include <QTest>

#include "core/database/app_db.h"
#include "core/database/volume/volume_dao.h"
#include "core/sync/sync_helper.h"
#include "core/sync/sync_utils.h"
#include "core/utils/time_utils.h"
#include "support/db_fixture.h"

class TestSyncHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deleteRuleFollowsTheMark_data();
    void deleteRuleFollowsTheMark();
    void modifySyncSetsTheFlag();

private:
    std::unique_ptr<DbFixture> m_db;
};

void TestSyncHelper::init()
{
    m_db = std::make_unique<DbFixture>();
    TimeUtils::setFixedNow(1'000'000);
}

void TestSyncHelper::cleanup()
{
    m_db.reset();
}

void TestSyncHelper::deleteRuleFollowsTheMark_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("after"); // "gone" when the row was removed
    QTest::newRow("never sent") << SyncMark::add << QStringLiteral("gone");
    QTest::newRow("in step") << SyncMark::none << SyncMark::del;
    QTest::newRow("changed") << SyncMark::update << SyncMark::del;
    QTest::newRow("already deleted") << SyncMark::del << SyncMark::del;
}

void TestSyncHelper::deleteRuleFollowsTheMark()
{
    QFETCH(QString, mark);
    QFETCH(QString, after);
    Volume volume;
    volume.id = QStringLiteral("v1");
    volume.sync = mark;
    volume.name = QStringLiteral("卷");
    volume.createTime = volume.updateTime = 5;
    await(AppDb::volumeDao().insert(volume));

    TimeUtils::advance(10);
    const std::optional<Volume> before = await(SyncHelper::deleteTableRecord<Volume>(volume.id));
    QCOMPARE(before, volume);
    const std::optional<Volume> stored = await(AppDb::volumeDao().query(volume.id));
    if (after == QStringLiteral("gone")) {
        QVERIFY(!stored);
        return;
    }
    QCOMPARE(stored->sync, after);
    QCOMPARE(stored->updateTime, 1'000'010);
    QCOMPARE(stored->name, volume.name);

    // An id that is not stored: nothing happens.
    QVERIFY(!await(SyncHelper::deleteTableRecord<Volume>(QStringLiteral("none"))));
}

void TestSyncHelper::modifySyncSetsTheFlag()
{
    SyncUtils::isNeedSync().set(false);
    const int started = SyncUtils::startedSyncCount();
    SyncUtils::modifySync(false);
    QVERIFY(SyncUtils::isNeedSync().value());
    QCOMPARE(SyncUtils::startedSyncCount(), started);
    SyncUtils::modifySync(true);
    QCOMPARE(SyncUtils::startedSyncCount(), started + 1);
    // Nobody is signed in: the exchange ends at once and the flag stays.
    QVERIFY(SyncUtils::isNeedSync().value());
    QVERIFY(!SyncUtils::getIsNeedSync());
    QVERIFY(!SyncUtils::isSyncing().value());
}

QTEST_GUILESS_MAIN(TestSyncHelper)
#include "test_sync_helper.moc"

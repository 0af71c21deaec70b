/*
 * Checks how the app configuration is requested from a scripted test server, stored as text under
 * the key "appConfig" and read back as a bean. Each test works on a fresh ServerFixture, awaits
 * AppConfigUtils::request() and then compares the request body, the stored text and the bean. A
 * failed request has to leave the stored text as it was.
 */
#include "test_app_config_utils.h"

#include <QTest>

#include "core/config/app_config_utils.h"
#include "core/config/app_utils.h"
#include "core/config/device_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/id_utils.h"
#include "support/server_fixture.h"

namespace {

const QString kConfigPath = QStringLiteral("/plumeo/app/config/get");

} // namespace

// Constructor and destructor are defaulted here because the header only forward-declares
// ServerFixture, and unique_ptr needs the complete type to delete it.
TestAppConfigUtils::TestAppConfigUtils() = default;
TestAppConfigUtils::~TestAppConfigUtils() = default;

void TestAppConfigUtils::init()
{
    m_fixture = std::make_unique<ServerFixture>();
}

void TestAppConfigUtils::cleanup()
{
    // The provider is static and outlives the fixture, so the id 1001 set by one test would
    // otherwise be sent by the next.
    AppConfigUtils::setUserIdProvider({});
    m_fixture.reset();
}

void TestAppConfigUtils::requestStoresDeviceIdAndConfig()
{
    int made = 0;
    // Ids become predictable, 31 zeros and a 1 for the first, and made counts how many were asked
    // for.
    IdUtils::setSource([&made] { return QStringLiteral("%1").arg(++made, 32, 10, QLatin1Char('0')); });
    DeviceUtils::init();

    await(AppConfigUtils::request());
    const QString deviceId = SpUtils::getString(QStringLiteral("deviceId"), QString());
    QCOMPARE(deviceId, QStringLiteral("%1").arg(1, 32, 10, QLatin1Char('0')));
    QJsonObject body = m_fixture->http().lastRequest(kConfigPath).json();
    QCOMPARE(body.value(QStringLiteral("utdid")).toString(), deviceId);
    // A missing key reads as Undefined, which differs from Null, so userId has to be in the body
    // as an explicit null.
    QCOMPARE(body.value(QStringLiteral("userId")), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value(QStringLiteral("appVersion")).toString(), AppUtils::appVersion());
    QCOMPARE(body.value(QStringLiteral("sysVersion")).toString(), DeviceUtils::sysVersion());
    QVERIFY(!DeviceUtils::sysVersion().isEmpty());
    QCOMPARE(body.value(QStringLiteral("deviceManufacturer")).toString(), QStringLiteral("linux"));
    QCOMPARE(body.value(QStringLiteral("deviceModel")), QJsonValue(QString()));

    QCOMPARE(SpUtils::getString(QStringLiteral("appConfig"), QString()), QStringLiteral(R"({"qqGroupNum":"12345678"})"));
    QCOMPARE(AppConfigUtils::appConfigBean().value().qqGroupNum, QStringLiteral("12345678"));

    // Later requests send the same identifier, and the signed-in user's id.
    AppConfigUtils::setUserIdProvider([] { return std::optional<qint64>(1001); });
    m_fixture->app().config.insert(QStringLiteral("qqGroupNum"), QStringLiteral("999"));
    await(AppConfigUtils::request());
    body = m_fixture->http().lastRequest(kConfigPath).json();
    QCOMPARE(body.value(QStringLiteral("utdid")).toString(), deviceId);
    QCOMPARE(body.value(QStringLiteral("userId")), QJsonValue(1001));
    // Still 1 after two requests: the second took the stored id instead of making another.
    QCOMPARE(made, 1);
    QCOMPARE(AppConfigUtils::appConfigBean().value().qqGroupNum, QStringLiteral("999"));
}

void TestAppConfigUtils::failedRequestKeepsStoredConfig()
{
    await(SpUtils::putString(QStringLiteral("appConfig"), QStringLiteral(R"({"qqGroupNum":"777"})")));
    m_fixture->http().script(kConfigPath, TestReply::withStatus(500));
    await(AppConfigUtils::request());
    QCOMPARE(AppConfigUtils::appConfigBean().value().qqGroupNum, QStringLiteral("777"));

    // A server code other than 0 stores nothing either.
    m_fixture->http().script(kConfigPath,
                             TestReply::answer(3, QStringLiteral("忙"), QJsonObject{{QStringLiteral("qqGroupNum"), 1}}));
    await(AppConfigUtils::request());
    QCOMPARE(SpUtils::getString(QStringLiteral("appConfig"), QString()), QStringLiteral(R"({"qqGroupNum":"777"})"));

    // What is stored but is no JSON object counts as nothing stored: the default applies.
    await(SpUtils::putString(QStringLiteral("appConfig"), QStringLiteral("[\"777\"]")));
    m_fixture->http().script(kConfigPath, TestReply::closed(), 4);
    await(AppConfigUtils::request());
    QCOMPARE(AppConfigUtils::appConfigBean().value().qqGroupNum, QString::fromLatin1(AppConfigBean::defaultQqGroupNum));
}

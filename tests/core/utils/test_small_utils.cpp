/*
 * Checks the small helpers for colours, text spans, JSON reading, ids, lists, timing logs and pool
 * tasks against fixed expected values. Where a test has a _data slot, that slot fills a table and
 * the test body runs once per row, fetching the columns by name. The timing test replaces the
 * clock that TimeUtils shares and puts it back at the end. The pool test reads a failure count
 * kept outside the test object, so it compares with the count taken just before.
 */
#include "test_small_utils.h"

#include <stdexcept>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include "core/utils/color_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/list_extension.h"
#include "core/utils/log_utils.h"
#include "core/utils/map_utils.h"
#include "core/utils/span_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "support/test_env.h"

void TestSmallUtils::hexToColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("argb");

    QTest::newRow("six digits") << "#00FF00" << 0xFF00FF00u;
    // The leading # is optional and case does not matter; six digits carry no alpha, so FF is put
    // in front and the colour is opaque.
    QTest::newRow("lower case") << "12ab9f" << 0xFF12AB9Fu;
    QTest::newRow("eight digits") << "8000FF00" << 0x8000FF00u;
    // Removing both # signs leaves 8000FF00, whose first pair is the alpha: 0x80, then green.
    QTest::newRow("every # removed") << "#80#00FF00" << 0x8000FF00u;
    QTest::newRow("three digits") << "FFF" << 0xFFFFFFFFu;
    // Text that gives no colour yields opaque white, not an error and not transparent black.
    QTest::newRow("empty") << "" << 0xFFFFFFFFu;
    QTest::newRow("not hexadecimal") << "GG0000" << 0xFFFFFFFFu;
}

void TestSmallUtils::hexToColor()
{
    QFETCH(QString, text);
    QFETCH(quint32, argb);
    QCOMPARE(IntColorComponents::getValue(ColorUtils::hexToColor(text)), argb);
}

void TestSmallUtils::colorComponents()
{
    // QColor takes alpha last but the packed value holds it first, so these four numbers become
    // 0x80123ABC. The hex text leaves alpha out altogether: 123ABC.
    const QColor c(0x12, 0x3A, 0xBC, 0x80);
    QCOMPARE(ColorUtils::colorToHex(c), u"123ABC"_qs);
    // Each channel keeps its leading zero; without it 1, 2, 3 would run together as 123.
    QCOMPARE(ColorUtils::colorToHex(QColor(1, 2, 3)), u"010203"_qs);
    QCOMPARE(IntColorComponents::getValue(c), 0x80123ABCu);
    QCOMPARE(IntColorComponents::intRed(c), 0x12);
    QCOMPARE(IntColorComponents::intGreen(c), 0x3A);
    QCOMPARE(IntColorComponents::intBlue(c), 0xBC);

    // Channels given as real numbers round to the nearest step.
    QColor f;
    // Scaled by 255: 0.5 gives 127.5 and goes up to 0x80, 0.2 gives 51 (0x33), 1.0 gives 0xFF, and
    // alpha 0.6 gives 153 (0x99).
    f.setRgbF(0.5f, 0.2f, 1.0f, 0.6f);
    QCOMPARE(IntColorComponents::getValue(f), 0x998033FFu);
    QCOMPARE(ColorUtils::fromArgb(0x998033FF).rgba(), 0x998033FFu);
}

void TestSmallUtils::redKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces"); // "*" stands for the red key

    // A key at the very start leaves an empty piece before it, and one at the end leaves an empty
    // piece after it. The pieces therefore alternate between plain and key.
    QTest::newRow("key at start") << u"风"_qs << u"风起风落"_qs << QStringList{"", "*", "起", "*", "落"};
    QTest::newRow("key at end") << u"落"_qs << u"风起风落"_qs << QStringList{"风起风", "*", ""};
    // The empty piece between two neighbouring keys is kept too, so two matches give five pieces.
    QTest::newRow("keys side by side") << u"a"_qs << u"aa"_qs << QStringList{"", "*", "", "*", ""};
    QTest::newRow("no match") << u"雨"_qs << u"风起"_qs << QStringList{"风起"};
    QTest::newRow("longer key") << u"风起"_qs << u"大风起兮"_qs << QStringList{"大", "*", "兮"};
    QTest::newRow("case matters") << u"A"_qs << u"a"_qs << QStringList{"a"};
    // An empty string matches at every position, so the empty key needs its own rule: the text
    // comes back as one plain piece.
    QTest::newRow("empty key marks nothing") << QString() << u"风起"_qs << QStringList{"风起"};
}

void TestSmallUtils::redKey()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);

    QList<TextSpan> expected;
    // Turns the short notation into spans: "*" becomes the key in opaque red, and other pieces
    // have no colour of their own. Empty pieces become spans as well, so the comparison also fixes
    // their number and place.
    for (const QString &p : pieces)
        expected << (p == u"*" ? TextSpan{key, 0xFFFF0000u} : TextSpan{p, std::nullopt});
    QCOMPARE(SpanUtils::redKey(key, text), expected);
}

void TestSmallUtils::readBool_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("expected");

    // Three values read as true: the JSON true, the text "true" and the number 1. The remaining
    // rows, a null and a missing key among them, give false without an error.
    QTest::newRow("true") << R"({"k": true})" << true;
    QTest::newRow("text true") << R"({"k": "true"})" << true;
    QTest::newRow("1") << R"({"k": 1})" << true;
    QTest::newRow("false") << R"({"k": false})" << false;
    QTest::newRow("text false") << R"({"k": "false"})" << false;
    QTest::newRow("other text") << R"({"k": "yes"})" << false;
    // The number 1 is true but the text "1" is not, so text is not turned into a number first.
    QTest::newRow("text 1") << R"({"k": "1"})" << false;
    QTest::newRow("0") << R"({"k": 0})" << false;
    QTest::newRow("2") << R"({"k": 2})" << false;
    QTest::newRow("null") << R"({"k": null})" << false;
    QTest::newRow("missing") << R"({})" << false;
}

void TestSmallUtils::readBool()
{
    QFETCH(QString, json);
    QFETCH(bool, expected);
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    QCOMPARE(MapUtils::readBool(object, u"k"_qs), expected);
    // The same rows go through the variant map, where values arrive as QVariant instead of
    // QJsonValue; both overloads have to agree.
    QCOMPARE(MapUtils::readBool(object.toVariantMap(), u"k"_qs), expected);
}

void TestSmallUtils::readIntAndStr()
{
    // The value of n is far above the 32-bit limit of 2147483647, so any narrowing to int on the
    // way would show.
    const QJsonObject o = QJsonDocument::fromJson(R"({"n": 1700000000123, "f": 2.0, "half": 2.5, "s": "text",
        "ns": "12", "null": null, "b": true})")
                              .object();
    {
        const QVariantMap m = o.toVariantMap();
        QCOMPARE(MapUtils::readInt(m, u"n"_qs), qint64(1700000000123));
        // A real number is accepted when it is whole: 2.0 reads as 2, while 2.5 below throws
        // instead of being cut to 2.
        QCOMPARE(MapUtils::readInt(m, u"f"_qs), qint64(2));
        QCOMPARE(MapUtils::readInt(m, u"missing"_qs), qint64(0));
        // A key holding null is treated like a missing key: the caller's default comes back.
        QCOMPARE(MapUtils::readInt(m, u"null"_qs, -1), qint64(-1));
        QCOMPARE(MapUtils::readStr(m, u"s"_qs), u"text"_qs);
        QCOMPARE(MapUtils::readStr(m, u"missing"_qs), QString());
        QCOMPARE(MapUtils::readStr(m, u"null"_qs, u"def"_qs), u"def"_qs);
        // A present value of the wrong type throws and does not fall back to the default. QVariant
        // by itself would convert "12" to 12 and true to 1, so the type has to be checked before
        // converting.
        QVERIFY_THROWS_EXCEPTION(MapTypeError, MapUtils::readInt(m, u"ns"_qs));
        QVERIFY_THROWS_EXCEPTION(MapTypeError, MapUtils::readInt(m, u"half"_qs));
        QVERIFY_THROWS_EXCEPTION(MapTypeError, MapUtils::readInt(m, u"b"_qs));
        QVERIFY_THROWS_EXCEPTION(MapTypeError, MapUtils::readStr(m, u"n"_qs));
    }
    QCOMPARE(MapUtils::readInt(o, u"n"_qs), qint64(1700000000123));
    QCOMPARE(MapUtils::readInt(o, u"missing"_qs, 7), qint64(7));
    QCOMPARE(MapUtils::readStr(o, u"s"_qs), u"text"_qs);
    QVERIFY_THROWS_EXCEPTION(MapTypeError, MapUtils::readInt(o, u"s"_qs));
    QVERIFY_THROWS_EXCEPTION(MapTypeError, MapUtils::readStr(o, u"b"_qs));
}

void TestSmallUtils::createUUID()
{
    // The form is 32 lower-case hex digits without dashes: 12 + 1 + 3 + 1 + 15. The 13th digit is
    // the version, 4, and the 17th is the variant, one of 8, 9, a or b.
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}$"));
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString id = IdUtils::createUUID();
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    // A set drops duplicates, so it holds 100 entries only if all the ids differ.
    QCOMPARE(seen.size(), 100);
}

void TestSmallUtils::convertAndScale()
{
    const QStringList names{"a", "b", "c"};
    // The callback receives the index before the element, counting from 0, so "a" becomes "0a".
    const QStringList rows
        = ListExtension::convert(names, [](qsizetype i, const QString &s) { return QString::number(i) + s; });
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE(rows, (QStringList{"0a", "1b", "2c"}));
    QCOMPARE(ListExtension::convert(QList<int>{}, [](qsizetype, int v) { return v; }), QList<int>{});
    QCOMPARE(NumUnitExtension::scaled(20), 19.0);
}

void TestSmallUtils::timingLog()
{
    // With the clock frozen at 1000 and moved on by 250, the logged duration is exactly 250 ms
    // however slowly the test runs.
    TimeUtils::setFixedNow(1000);
    // ignoreMessage also expects the message: the test fails if this exact text is not logged.
    // Ending without a start only logs that no start time was found.
    QTest::ignoreMessage(QtDebugMsg, "智能排版 end: 未找到开始时间");
    LogUtils::endTime();
    QTest::ignoreMessage(QtDebugMsg, "智能排版 start");
    LogUtils::startTime();
    TimeUtils::advance(250);
    QTest::ignoreMessage(QtDebugMsg, "智能排版 end: 250 ms");
    LogUtils::endTime();
    // The first end used up the start time, so a second end finds none.
    QTest::ignoreMessage(QtDebugMsg, "智能排版 end: 未找到开始时间");
    LogUtils::endTime();
    // Removes the fixed clock, which would otherwise stay in force for tests that run later in
    // this process.
    TimeUtils::setClock({});
}

namespace {

// An error of our own kind, to see that the type survives the trip through the pool.
struct DiskFull : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// What the caller catches when it awaits fn on the pool: the kind of error and its message.
template <typename F> QString caughtFromPool(F fn)
{
    // Handlers are tried from top to bottom, so the specific types stand before std::exception. An
    // error that lost its own type in the pool would land in that later handler and change the
    // returned text.
    try {
        await(TaskUtils::onPool(std::move(fn)));
    } catch (const DiskFull &e) {
        return QStringLiteral("DiskFull: ") + QString::fromUtf8(e.what());
    } catch (const std::invalid_argument &e) {
        return QStringLiteral("invalid_argument: ") + QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        return QStringLiteral("other exception: ") + QString::fromUtf8(e.what());
    } catch (int value) {
        return QStringLiteral("int: %1").arg(value);
    } catch (...) {
        return QStringLiteral("something else");
    }
    // Reached only when await returns normally, so "nothing" means that no error was thrown.
    return QStringLiteral("nothing");
}

} // namespace

void TestSmallUtils::poolErrorsReachTheCaller()
{
    // The awaiting caller catches what the pool function threw, by its own type and with its message.
    QCOMPARE(caughtFromPool([]() -> int { throw DiskFull("磁盘已满"); }), QStringLiteral("DiskFull: 磁盘已满"));
    // This function returns void, while its neighbours return int and QString; errors have to come
    // through for each kind of result.
    QCOMPARE(caughtFromPool([] { throw std::invalid_argument("bad chapter id"); }),
        QStringLiteral("invalid_argument: bad chapter id"));
    // Something that is no exception class at all comes through as well.
    QCOMPARE(caughtFromPool([]() -> QString { throw 42; }), QStringLiteral("int: 42"));
    QCOMPARE(caughtFromPool([] { return 7; }), QStringLiteral("nothing"));
    // The helper throws the result away, so the returned value itself is checked here.
    QCOMPARE(await(TaskUtils::onPool([] { return 7; })), 7);

    // Work nobody waits for reports the real message.
    const int failures = TaskUtils::failureCount();
    TaskUtils::fireAndForget(TaskUtils::onPool([] { throw std::runtime_error("写入失败"); }), QStringLiteral("save"));
    // The failure is recorded some time after fireAndForget returns, so this keeps checking while
    // events are processed. It compares with the earlier count plus one, because earlier tests may
    // have added failures.
    QTRY_COMPARE(TaskUtils::failureCount(), failures + 1);
    // The label given to fireAndForget comes first, then the text from what().
    QCOMPARE(TaskUtils::lastFailure(), QStringLiteral("save: 写入失败"));
}

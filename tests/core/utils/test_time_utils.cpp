/*
 * Checks date and duration texts, the warning about a wrong device clock, and the SNTP client that
 * measures the offset. The clock is frozen where a result depends on the current time, which makes
 * expected texts and offsets exact. The network tests start a fake server on the local machine,
 * point the client at its port and await the result, while the server answers from the same event
 * loop. Dialogs and opened links are recorded instead of shown. cleanup puts back the hooks that
 * these tests replace.
 */
#include "test_time_utils.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

#include "core/utils/open_utils.h"
#include "core/utils/sntp_client.h"
#include "core/utils/time_utils.h"
#include "support/recording_ui_bridge.h"

namespace {

// Reads the date in the local time zone, as the formatting does, so the expected texts hold in
// whatever zone the tests run.
qint64 localMs(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)).toMSecsSinceEpoch();
}

// Each value is one way for the fake server to behave; the rows of sntpAnswers say which ones the
// client may accept.
enum class Answer
{
    Valid,
    Silent,
    WrongOriginate,
    KissOfDeath,
    ClientMode,
    Short,
    BogusThenValid,
};

// An SNTP server on 127.0.0.1 that answers with its clock set `offset` ms ahead of TimeUtils.
class FakeNtpServer final : public QObject
{
public:
    FakeNtpServer(Answer answer, qint64 offset)
        : m_answer(answer)
        , m_offset(offset)
    {
        // Port 0 lets the system choose a free port, which port() then reports, so tests do not
        // clash over a fixed number.
        QVERIFY(m_socket.bind(QHostAddress::LocalHost, 0));
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] { reply(); });
    }

    quint16 port() const { return m_socket.localPort(); }
    int requests() const { return m_requests; }

private:
    QByteArray answerTo(const QByteArray &request, bool bogus) const
    {
        // An NTP packet without extensions is 48 bytes, and bytes left at zero need no value for
        // these tests.
        QByteArray out(48, '\0');
        out[0] = char(0x24); // version 4, server
        // This byte is the stratum; 0 would mark a kiss-of-death packet, which reply() makes by
        // overwriting it.
        out[1] = char(2);
        // The clock is frozen in these tests, so sending and receiving happen at the same instant
        // and the measured offset is exactly m_offset, with no travel time mixed in.
        const quint64 now = SntpClient::toNtp(TimeUtils::now() + m_offset);
        // A server returns the request's transmit time, at byte 40, as the originate time at byte
        // 24, and the client matches answers by it. Adding 1 makes the answer look meant for
        // another request.
        const quint64 originate = qFromBigEndian<quint64>(request.constData() + 40) + (bogus ? 1 : 0);
        qToBigEndian<quint64>(originate, out.data() + 24);
        // Receive time at byte 32 and transmit time at byte 40 are equal, as if the server took no
        // time to answer.
        qToBigEndian<quint64>(now, out.data() + 32);
        qToBigEndian<quint64>(now, out.data() + 40);
        return out;
    }

    void reply()
    {
        // One readyRead may stand for several datagrams, so the queue is emptied each time.
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram request = m_socket.receiveDatagram();
            ++m_requests;
            // Only a full packet in client mode, 3 in the low three bits, gets an answer; the
            // request has been counted by then in any case.
            if (request.data().size() != 48 || (quint8(request.data()[0]) & 7) != 3)
                continue;
            QByteArray out = answerTo(request.data(), m_answer == Answer::WrongOriginate);
            switch (m_answer) {
            case Answer::Silent:
                // This continues the outer while loop, so the send after the switch is skipped.
                continue;
            case Answer::KissOfDeath:
                out[1] = 0;
                break;
            case Answer::ClientMode:
                // The low three bits go from 4, server, to 3, client, while the version stays 4.
                out[0] = char(0x23);
                break;
            case Answer::Short:
                out.chop(1);
                break;
            case Answer::BogusThenValid:
                // The bogus answer goes out first and the valid one follows after the switch, so
                // the client has to drop the first and keep listening.
                m_socket.writeDatagram(request.makeReply(answerTo(request.data(), true)));
                break;
            default:
                break;
            }
            m_socket.writeDatagram(request.makeReply(out));
        }
    }

    QUdpSocket m_socket;
    Answer m_answer;
    qint64 m_offset;
    int m_requests = 0;
};

} // namespace

// Lets QVariant hold an Answer, which addColumn and QFETCH need; the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Answer)

void TestTimeUtils::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestTimeUtils::cleanup()
{
    // These hooks are static and outlive the test object. Qt Test runs cleanup after a failed test
    // too, so a hook whose lambda refers to a test's local variables does not stay behind.
    TimeUtils::setClockOffsetSource({});
    TimeUtils::setNtpServer(QStringLiteral("cn.pool.ntp.org"));
    OpenUtils::setOpener({});
    m_env.reset();
}

void TestTimeUtils::datePatterns_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");

    const qint64 afternoon = localMs(2024, 3, 5, 13, 7, 9, 45);
    QTest::newRow("default") << afternoon << "yyyy-MM-dd HH:mm:ss"
                             << "2024-03-05 13:07:09";
    QTest::newRow("minutes") << afternoon << "yyyy-MM-dd HH:mm"
                             << "2024-03-05 13:07";
    QTest::newRow("date") << afternoon << "yyyy-MM-dd"
                          << "2024-03-05";
    // Here hh is the 12-hour clock even without an AM/PM mark. QDateTime's own format would give
    // 13 in that case, so the pattern cannot simply be handed to it.
    QTest::newRow("hh is the 12-hour clock") << afternoon << "hh:mm"
                                             << "01:07";
    QTest::newRow("h without zero") << afternoon << "h:mm a"
                                    << "1:07 PM";
    // The 12-hour clock has no hour 0: both midnight and noon are written as 12.
    QTest::newRow("midnight is 12") << localMs(2024, 3, 5, 0, 30, 0) << "hh:mm a"
                                    << "12:30 AM";
    QTest::newRow("noon is 12") << localMs(2024, 3, 5, 12, 0, 0) << "hh:mm"
                                << "12:00";
    QTest::newRow("HH at midnight") << localMs(2024, 3, 5, 0, 30, 0) << "HH:mm"
                                    << "00:30";
    // Single letters give no leading zero, while SSS pads the milliseconds to three digits: 45
    // becomes 045.
    QTest::newRow("short forms") << afternoon << "yy/M/d H:m:s.SSS"
                                 << "24/3/5 13:7:9.045";
    // Text in single quotes is copied as it is, and a doubled quote stands for one quote mark. The
    // h is inside the quotes, so it is not replaced by the hour.
    QTest::newRow("quoted text") << afternoon << "MM'月'dd'日 ''h'''"
                                 << "03月05日 'h'";
    QTest::newRow("stat day label") << afternoon << "MM/dd"
                                    << "03/05";
}

void TestTimeUtils::datePatterns()
{
    QFETCH(qint64, ms);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(TimeUtils::msToStr(ms, pattern), text);
    // Leaving the pattern out has to give the same text as this one.
    if (pattern == u"yyyy-MM-dd HH:mm:ss")
        QCOMPARE(TimeUtils::msToStr(ms), text);
}

void TestTimeUtils::todayIsLocalMidnight()
{
    TimeUtils::setFixedNow(localMs(2024, 12, 31, 23, 59, 59, 999));
    QCOMPARE(TimeUtils::today(), localMs(2024, 12, 31, 0, 0, 0));
    // One millisecond crosses midnight and the year's end, so today() moves on and is equal to
    // now().
    TimeUtils::advance(1);
    QCOMPARE(TimeUtils::today(), localMs(2025, 1, 1, 0, 0, 0));
    QCOMPARE(TimeUtils::now(), localMs(2025, 1, 1, 0, 0, 0));
}

void TestTimeUtils::durations_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << qint64(0) << "0秒";
    // Parts of a second are dropped, not rounded.
    QTest::newRow("999") << qint64(999) << "0秒";
    QTest::newRow("5 s") << qint64(5000) << "5秒";
    QTest::newRow("1 min") << qint64(60000) << "1分0秒";
    // The text starts at the largest unit that is not zero and then shows all smaller ones, even
    // when they are 0.
    QTest::newRow("1 h") << qint64(3600000) << "1小时0分0秒";
    QTest::newRow("1 h 1 s") << qint64(3601000) << "1小时0分1秒";
    QTest::newRow("1 day") << qint64(86400000) << "1天0小时0分0秒";
    QTest::newRow("just under a day") << qint64(86399999) << "23小时59分59秒";
    // 86339 seconds: 23 hours take 82800, 58 minutes take 3480, and 59 seconds are left.
    QTest::newRow("lock wait") << qint64(86400000 - 61000) << "23小时58分59秒";
    QTest::newRow("2 days 3 min") << qint64(2 * 86400000 + 180000) << "2天0小时3分0秒";
}

void TestTimeUtils::durations()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(TimeUtils::msToDurationStr(ms), text);
}

void TestTimeUtils::friendlyTime_data()
{
    QTest::addColumn<qint64>("ago");
    QTest::addColumn<QString>("text");

    const qint64 now = localMs(2024, 6, 1, 10, 30, 0);
    // A time in the future, as from another device whose clock runs ahead, reads as "just now"
    // instead of a negative age.
    QTest::newRow("future") << qint64(-5000) << "刚刚";
    QTest::newRow("now") << qint64(0) << "刚刚";
    QTest::newRow("29999 ms") << qint64(29999) << "刚刚";
    // From 30 seconds on the age is shown, rounded down: 59999 ms is still 59 seconds, and 3599999
    // ms is 59 minutes.
    QTest::newRow("30000 ms") << qint64(30000) << "30秒前";
    QTest::newRow("59999 ms") << qint64(59999) << "59秒前";
    QTest::newRow("60000 ms") << qint64(60000) << "1分钟前";
    QTest::newRow("3599999 ms") << qint64(3599999) << "59分钟前";
    // From one full hour on the date and time are shown instead of an age.
    QTest::newRow("one hour") << qint64(3600000) << TimeUtils::msToStr(now - 3600000, u"yyyy-MM-dd HH:mm");
    QTest::newRow("one hour is dated") << qint64(3600000) << "2024-06-01 09:30";
    QTest::newRow("two days") << qint64(2 * 86400000) << "2024-05-30 10:30";
}

void TestTimeUtils::friendlyTime()
{
    QFETCH(qint64, ago);
    QFETCH(QString, text);
    // Must be the same moment as in friendlyTime_data, because the dated rows were worked out from
    // it.
    const qint64 now = localMs(2024, 6, 1, 10, 30, 0);
    TimeUtils::setFixedNow(now);
    QCOMPARE(TimeUtils::getFriendlyTime(now - ago), text);
}

void TestTimeUtils::clockOffsetThreshold_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("warns");

    QTest::newRow("in step") << qint64(0) << false;
    // The limit of 120000 ms is still accepted in both directions; one millisecond more brings the
    // warning.
    QTest::newRow("120000 ahead") << qint64(120000) << false;
    QTest::newRow("120001 ahead") << qint64(120001) << true;
    QTest::newRow("120000 behind") << qint64(-120000) << false;
    QTest::newRow("120001 behind") << qint64(-120001) << true;
    QTest::newRow("a day behind") << qint64(-86400000) << true;
}

// Through the real client against a local server: the offset it measures decides the warning.
void TestTimeUtils::clockOffsetThreshold()
{
    QFETCH(qint64, offset);
    QFETCH(bool, warns);

    TimeUtils::setFixedNow(localMs(2024, 6, 1, 10, 30, 0));
    FakeNtpServer server(Answer::Valid, offset);
    // No replacement source is set, so the check asks the server named in the next line.
    TimeUtils::setClockOffsetSource({});
    TimeUtils::setNtpServer(QStringLiteral("127.0.0.1"), server.port());
    UiRecorder ui;
    ui.bridge().confirmAnswers = {true};
    QList<QUrl> opened;
    OpenUtils::setOpener([&](const QUrl &url) { opened << url; });

    await(TimeUtils::checkSyncTimeException());
    // One check sends one request, and no second try follows a good answer.
    QCOMPARE(server.requests(), 1);
    QCOMPARE(TimeUtils::isClockOffsetAbnormal(offset), warns);
    if (!warns) {
        QVERIFY(ui.log().isEmpty());
        QVERIFY(opened.isEmpty());
        return;
    }
    QCOMPARE(
        ui.log(), QStringList{u"confirm:设备时间异常|当前设备系统时间不准确，可能引起多端同步错误，请及时调整。"_qs});
    QCOMPARE(opened.size(), 1);
    // The query is compared after decoding, because the link may hold the Chinese text
    // percent-encoded.
    QCOMPARE(opened[0].query(QUrl::FullyDecoded), u"q=时间"_qs);

    // Declining opens nothing.
    ui.bridge().confirmAnswers = {false};
    await(TimeUtils::checkSyncTimeException());
    // The second check asks again, so the log grows to 2, while the list of opened links stays at
    // 1.
    QCOMPARE(ui.log().size(), 2);
    QCOMPARE(opened.size(), 1);
}

void TestTimeUtils::sntpAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("valid") << Answer::Valid << true;
    QTest::newRow("bogus answer first, then the real one") << Answer::BogusThenValid << true;
    QTest::newRow("no answer") << Answer::Silent << false;
    QTest::newRow("answer to another request") << Answer::WrongOriginate << false;
    QTest::newRow("kiss of death") << Answer::KissOfDeath << false;
    QTest::newRow("not a server") << Answer::ClientMode << false;
    QTest::newRow("short packet") << Answer::Short << false;
}

void TestTimeUtils::sntpAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, accepted);

    TimeUtils::setFixedNow(localMs(2030, 1, 2, 3, 4, 5, 678));
    // The negative offset shows that the sign survives; the frozen clock lets the test demand
    // exactly -7321. A refused or absent answer must end in nullopt, not in a wait without end.
    FakeNtpServer server(answer, -7321);
    const auto offset = await(SntpClient::queryOffset(QStringLiteral("127.0.0.1"), server.port(), 300));
    QCOMPARE(offset, accepted ? std::optional<qint64>(-7321) : std::nullopt);
}

void TestTimeUtils::sntpTimestampsRoundTrip()
{
    // NTP keeps fractions of a second in units of 1/2^32, so cutting off in both directions could
    // lose a millisecond. At 2085978496 s after 1970 the 32-bit seconds wrap to 0, and fromNtp has
    // to place small values in the later era.
    for (const qint64 ms : {qint64(0), qint64(1), qint64(999), localMs(2024, 2, 29, 12, 0, 0, 1),
             qint64(2085978496000) /* 2036, the NTP era turns over */, qint64(2085978496999), qint64(4102444800123)})
        QCOMPARE(SntpClient::fromNtp(SntpClient::toNtp(ms)), ms);
    // The upper 32 bits are seconds since 1900, and 1970 began 2208988800 seconds after that.
    QCOMPARE(SntpClient::toNtp(0) >> 32, quint64(2208988800));
}

void TestTimeUtils::failingSourceEndsSilently()
{
    UiRecorder ui;

    TimeUtils::setClockOffsetSource([]() -> QCoro::Task<std::optional<qint64>> {
        throw std::runtime_error("host not found");
        // Never reached, but the co_return makes the lambda a coroutine. Without it the error
        // would be thrown by the call itself instead of arriving through the awaited task.
        co_return std::nullopt;
    });
    await(TimeUtils::checkSyncTimeException());
    TimeUtils::setClockOffsetSource([]() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });
    await(TimeUtils::checkSyncTimeException());
    QVERIFY(ui.log().isEmpty());

    // 999999 ms is above the limit of 120000, so one dialog appears. This shows that the empty log
    // before it came from the failed sources and not from a recorder that misses dialogs.
    TimeUtils::setClockOffsetSource([]() -> QCoro::Task<std::optional<qint64>> { co_return 999999; });
    await(TimeUtils::checkSyncTimeException());
    QCOMPARE(ui.log().size(), 1);
}

/*
 * Shows a time text that all clocks share through one static observable. The first clock to
 * initialise starts the timer, and the last one released stops it. Each clock remembers whether it
 * was counted, so disposal followed by destruction lowers the count once.
 */
#include "pages/reader_page/reader_clock.h"

#include <QCoreApplication>
#include <QTimer>

#include "core/utils/time_utils.h"
#include "widgets/ov_text/ov_text.h"

namespace {

int s_clockCount = 0;
QPointer<QTimer> s_clockTimer;

} // namespace

ReaderClock::ReaderClock(QColor color, QWidget *parent)
    : OvStatefulView(parent)
    , m_color(std::move(color))
{
    setObjectName(QStringLiteral("readerClock"));
}

ReaderClock::~ReaderClock()
{
    // A clock deleted without being disposed still gives back its count.
    release();
}

Observable<QString> &ReaderClock::time()
{
    static Observable<QString> value;
    return value;
}

int ReaderClock::clockCount()
{
    return s_clockCount;
}

bool ReaderClock::isTimerRunning()
{
    return s_clockTimer && s_clockTimer->isActive();
}

QString ReaderClock::format(qint64 millis)
{
    return TimeUtils::msToStr(millis, u"hh:mm");
}

void ReaderClock::updateTime()
{
    time().set(format(TimeUtils::now()));
}

void ReaderClock::onInit()
{
    // The first timeout comes a second after the start, so the text is set at once.
    updateTime();
    if (!s_clockTimer) {
        // Owned by the application: it outlives any one page, and the last clock stops it.
        s_clockTimer = new QTimer(QCoreApplication::instance());
        s_clockTimer->setInterval(1000);
        QObject::connect(s_clockTimer, &QTimer::timeout, s_clockTimer, &ReaderClock::updateTime);
        s_clockTimer->start();
    }
    ++s_clockCount;
    m_counted = true;
}

void ReaderClock::onDispose()
{
    release();
}

void ReaderClock::release()
{
    if (!m_counted)
        return;
    m_counted = false;
    // A clock that was never initialised has returned above, so the count cannot fall below zero.
    if (--s_clockCount == 0 && s_clockTimer) {
        s_clockTimer->stop();
        s_clockTimer->deleteLater();
        // deleteLater() leaves the timer alive for a while; clearing the pointer now makes a new
        // clock create its own instead of counting on the stopped one.
        s_clockTimer = nullptr;
    }
}

QWidget *ReaderClock::onBuild()
{
    OvTextOptions options;
    options.noScale = true;
    options.fontSize = 12;
    QColor color = m_color;
    // The fade scales the given alpha: 0.5 becomes 0.3.
    color.setAlphaF(m_color.alphaF() * 0.6);
    options.color = color;
    options.maxLines = 1;
    options.margin = QMargins(0, 0, 3, 0);
    options.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return new OvText(watch(time()), options);
}

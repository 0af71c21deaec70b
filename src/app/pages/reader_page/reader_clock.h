#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

#include "core/utils/observable.h"
#include "widgets/ov_view/ov_stateful_view.h"

class QTimer;

// The clock in a reading page's footer: the local time as "hh:mm" (12-hour clock without am or pm). Every clock
// shows one shared time; one timer, running while at least one clock is alive, brings it up to date every second.
class ReaderClock final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReaderClock)

public:
    explicit ReaderClock(QColor color, QWidget *parent = nullptr);
    ~ReaderClock() override;

    static Observable<QString> &time();
    // The number of live clocks, and whether the shared timer runs; for tests.
    static int clockCount();
    static bool isTimerRunning();
    // The shown text for a moment in time.
    static QString format(qint64 millis);

protected:
    void onInit() override;
    QWidget *onBuild() override;
    void onDispose() override;

private:
    static void updateTime();
    void release();

    QColor m_color;
    bool m_counted = false;
};

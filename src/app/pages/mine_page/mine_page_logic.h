#pragma once

#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include "core/logic/logic_base.h"
#include "core/utils/observable.h"

// The personal page's three counters of the writer's work: books, chapters and words. Counted once when the logic
// is registered, again on each onShow and, while the page is on screen, after each successful synchronisation.
class MinePageLogic final : public LogicBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinePageLogic)

public:
    explicit MinePageLogic(QObject *parent = nullptr);
    ~MinePageLogic() override;

    Observable<qint64> &bookCount() { return m_bookCount; }
    Observable<qint64> &chapterCount() { return m_chapterCount; }
    Observable<qint64> &wordCount() { return m_wordCount; }

    // Counts the three in turn, each shown as soon as it is known. Several runs may overlap; each writes its own
    // results in order and the last written stays. A run whose logic goes away writes nothing more.
    QCoro::Task<> initStat();
    // The refresh when the page comes into view: the signed-in user from the server and the counters, neither
    // awaited.
    void onShow();
    // Recounts after every successful synchronisation until cancelled.
    void setEventBus();
    void cancelEventBus();
    bool isListening() const { return bool(m_subscription); }

protected:
    void onInit() override;

private:
    Observable<qint64> m_bookCount{0};
    Observable<qint64> m_chapterCount{0};
    Observable<qint64> m_wordCount{0};
    QMetaObject::Connection m_subscription;
};

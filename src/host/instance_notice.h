#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QApplication;

// What a start shows when another copy holds the data folder and does not answer (stopped, hung): the kit's
// message in a small window of its own, in the writer's theme, saying what the writer can do and naming the other
// copy's process where the lock gives it. Nothing here opens the database or writes to the folder, which belong
// to the other copy. Its button, Escape, a press beside it or closing the window ends the notice.
class InstanceNotice final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceNotice)

public:
    static constexpr const char16_t *title = u"墨舟已在运行";
    static constexpr int windowWidth = 482;

    // holderPid: the process that holds the folder; 0 where it is not known.
    static QString message(qint64 holderPid);

    explicit InstanceNotice(qint64 holderPid, QWidget *parent = nullptr);

    // Before the event loop runs: reads the writer's theme, shows the notice and runs the event loop until it ends;
    // the exit status.
    static int run(QApplication &application, qint64 holderPid);

Q_SIGNALS:
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static QCoro::Task<> showMessage(QPointer<InstanceNotice> self, QString message);
    void fitToMessage();

    bool m_finished = false;
};

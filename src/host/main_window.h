#pragma once

#include <chrono>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "platform/method_channel.h"

// The program's one main window: frameless and hidden until the application shows it. It answers the
// application's calls on "ov_channel" and, when it is closed, quits once every pending chapter save is written, or
// once the quit deadline has passed while saves were only slow (the writer is told, and the saves still missing are
// logged). A chapter whose save failed is never closed over without the writer's answer (ArticleCloseGuard); when
// the writer keeps it, the window stays and a later close asks again. A signal that ends the program (quitOnSignal)
// asks nothing.
class MainWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    static constexpr std::chrono::milliseconds defaultQuitDeadline{10000};
    // How long the writer's notice stays before a quit past the deadline.
    static constexpr std::chrono::milliseconds lateQuitNoticeTime{1500};
    static constexpr const char16_t *lateQuitNotice = u"有章节未能及时保存完成，程序即将退出";

    // How long a quit on a signal gives the saves, and then the database thread, before the program ends. A
    // logout or a shutdown ends the program by force a few seconds after its signal.
    static constexpr std::chrono::milliseconds defaultSignalSaveTime{2000};
    static constexpr std::chrono::milliseconds signalDatabaseEndTime{1000};

    explicit MainWindow(QWidget *parent = nullptr);

    void setQuitDeadline(std::chrono::milliseconds deadline) { m_quitDeadline = deadline; }
    void setSignalSaveTime(std::chrono::milliseconds time) { m_signalSaveTime = time; }

    // The program's end on a signal (QuitSignals): nobody may be there to answer, so nothing is asked, and a close
    // already waiting for the writer's answer is taken over. Every kept text is tried once more (and the waiting
    // preferences, as every quit does); what the database has not stored once those saves ended, or once the
    // signal save time is up, goes to files of its own (ArticleRescue) and the program quits. A second signal
    // meanwhile changes nothing: the quit under way is already bounded, and cutting it short would only stop saves
    // that may still succeed.
    void quitOnSignal(int signal);

    // "getMacFontList" answers the family names of the installed fonts; any other method is not implemented.
    static MethodAnswer fontListHandler(const MethodCall &call);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static QCoro::Task<> drainSaves(QPointer<MainWindow> self);
    static QCoro::Task<> settleOnSignal(QPointer<MainWindow> self);
    // Writes what is not stored to files and quits.
    void endAfterSignal();
    void onDeadline();
    // Quits once: at once when the saves are written, after a notice when the deadline passed first.
    void quit(bool savesDone);

    std::chrono::milliseconds m_quitDeadline = defaultQuitDeadline;
    QTimer m_deadline;
    std::chrono::milliseconds m_signalSaveTime = defaultSignalSaveTime;
    QTimer m_signalEnd;
    bool m_signalQuit = false;
    bool m_quitting = false;
    bool m_quitIssued = false;
    // Set once the quit is issued: the closes that the quit itself makes are let through.
    bool m_mayEnd = false;
    bool m_deadlineConnected = false;
};

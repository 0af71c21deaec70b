#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateful_view.h"

// The first route: a blank page while the database opens and the privacy consent is asked once. With the
// consent it reads the device description and the version and hands over to the main window; on refusal it
// shows "拒绝" long enough to be read and quits. A database that cannot be opened leaves the blank page with a
// message naming the file and the error, and nothing else starts.
class StartPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartPage)

public:
    // How long "拒绝" stays on screen before the program quits.
    static constexpr int refuseQuitDelayMs = 1500;

    explicit StartPage(QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override;
    void onInit() override;

private:
    static QCoro::Task<> start(QPointer<StartPage> page);
    static QCoro::Task<> onAgree(QPointer<StartPage> page);
    static QCoro::Task<> onRefuse(QPointer<StartPage> page);
};

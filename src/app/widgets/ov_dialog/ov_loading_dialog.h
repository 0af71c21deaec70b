#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "core/utils/observable.h"
#include "widgets/ov_navigator/ov_route.h"

// The optional parts of an OvLoadingDialog.
struct OvLoadingDialogOptions
{
    QString message = QStringLiteral("加载中...");
    // A press on the barrier or back closes it.
    bool isDismissible = true;
};

// A spinner over a message while work runs. The object is the handle: show() and dismiss() act on the one
// dialog this object put up, never on whatever happens to be on top, so it is safe to dismiss while another
// dialog covers it. Dropping the object dismisses its dialog, which makes a loading dialog held across a
// co_await close when the awaited work throws.
//
//     OvLoadingDialog loading({QStringLiteral("正在同步……")});
//     loading.show();
//     co_await work();          // a throw closes the dialog on the way out
//     loading.dismiss();
class OvLoadingDialog final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvLoadingDialog)

public:
    using Options = OvLoadingDialogOptions;

    explicit OvLoadingDialog(Options options = {}, QObject *parent = nullptr);
    ~OvLoadingDialog() override;

    // The text under the spinner; the dialog follows changes while it is up.
    Observable<QString> &message() { return *m_message; }
    // Whether this object's dialog is up.
    const Observable<bool> &showing() const { return *m_showing; }
    bool isDismissible() const { return m_isDismissible; }
    // The layer of the dialog while it is up.
    OvRoute *route() const { return m_route; }

    // Puts the dialog up unless it is already up. Returns at once.
    void show();
    // Closes this object's dialog when it is up; otherwise nothing. Safe to call any number of times, also after
    // the user closed the dialog.
    void dismiss();

private:
    Observable<QString> *m_message;
    Observable<bool> *m_showing;
    bool m_isDismissible = true;
    QPointer<OvRoute> m_route;
};

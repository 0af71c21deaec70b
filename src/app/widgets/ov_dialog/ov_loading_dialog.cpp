/*
 * Puts a spinner over a live message on a dialog layer and keeps a handle to that one layer.
 * show() pushes the view, stores its route and raises the showing flag; the flag drops again
 * through dismiss(), which removes the route, or through the route's own signals when something
 * else closes it. The message is an observable owned by the handle, and the view keeps only a
 * guarded pointer to it, so the text can change while the dialog is up.
 */
#include "widgets/ov_dialog/ov_loading_dialog.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_view/ov_obx.h"
#include "widgets/ov_view/ov_stateless_view.h"

namespace {

constexpr int spinnerSize = 30;
constexpr qreal spinnerStroke = 3;

// An indeterminate circular progress: an arc that turns and breathes.
class Spinner final : public QWidget
{
public:
    explicit Spinner(QColor color)
        : m_color(color)
        , m_animation(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("ovLoadingSpinner"));
        setFixedSize(spinnerSize, spinnerSize);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setDuration(1400);
        // -1 repeats without end; as a child of the spinner the animation is deleted with it.
        m_animation->setLoopCount(-1);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_phase = v.toDouble();
            update();
        });
        m_animation->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_color, spinnerStroke);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        // A pen is centred on the line it draws, so the ring moves in by half the stroke, 1.5
        // pixels, or the widget's edge would cut it.
        const qreal inset = spinnerStroke / 2;
        const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // The length swings from 40 degrees at phase 0 to 270 at phase 0.5 and back to 40 at phase
        // 1, so the restart of the loop shows no jump.
        const qreal sweep = 40 + 230 * (0.5 - 0.5 * std::cos(m_phase * 2 * M_PI));
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock: 90 is
        // the top and the minus signs turn the arc clockwise. 720 makes two whole turns per loop,
        // so the start is at the top again when the phase wraps.
        const int start = qRound((90 - m_phase * 720) * 16);
        painter.drawArc(ring, start, -qRound(sweep * 16));
    }

private:
    QColor m_color;
    QVariantAnimation *m_animation;
    qreal m_phase = 0;
};

class LoadingView final : public OvStatelessView
{
public:
    explicit LoadingView(Observable<QString> *message)
        : m_message(message)
    {
        setObjectName(QStringLiteral("ovLoadingDialog"));
    }

protected:
    QWidget *onBuild() override
    {
        const OvBaseTheme c = colors();
        auto *body = new QWidget;
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 40, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new Spinner(c.theme), 0, Qt::AlignHCenter);
        QPointer<Observable<QString>> message = m_message;
        layout->addWidget(new OvObx([message, c](OvObx &obx) -> QWidget * {
            const QString text = message ? obx.watch(*message) : QString();
            auto *box = new QWidget;
            auto *boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(20, 20, 20, 20);
            auto *label = new OvDialogParagraph(
                text, OvFontUtils::px(15), c.text66, text.isEmpty() ? 0 : 1.6, Qt::AlignHCenter, false);
            label->setObjectName(QStringLiteral("ovLoadingMessage"));
            boxLayout->addWidget(label);
            return box;
        }));
        return new OvDialog(body);
    }

private:
    QPointer<Observable<QString>> m_message;
};

} // namespace

OvLoadingDialog::OvLoadingDialog(Options options, QObject *parent)
    : QObject(parent)
    , m_message(new Observable<QString>(options.message, this))
    , m_showing(new Observable<bool>(false, this))
    , m_isDismissible(options.isDismissible)
{ }

OvLoadingDialog::~OvLoadingDialog()
{
    // The observables are children, deleted by the QObject base after this body, so dismiss() can
    // still set the flag here.
    dismiss();
}

void OvLoadingDialog::show()
{
    if (m_showing->value())
        return;
    DialogUtils::CenterOptions options;
    options.isDismissible = m_isDismissible;
    OvRoute *route = DialogUtils::pushCenterDialog(new LoadingView(m_message), options);
    // Without a route the flag stays false, so a later show() can try again.
    if (!route)
        return;
    m_route = route;
    m_showing->set(true);
    // However the dialog goes (dismiss, a barrier press, back, the window closing), the object is no longer
    // showing. Only this showing's layer counts: a later show() has a layer of its own.
    const auto gone = [this, route] {
        // A null pointer passes on purpose: Qt clears it before it emits destroyed. After show,
        // dismiss and show again, a late signal from the first route finds the second one here and
        // is ignored.
        if (m_route != route && m_route)
            return;
        m_route = nullptr;
        m_showing->set(false);
    };
    connect(route, &OvRoute::closed, this, gone);
    connect(route, &QObject::destroyed, this, gone);
}

void OvLoadingDialog::dismiss()
{
    if (!m_showing->value())
        return;
    // The flag and the pointer are cleared before the layer is removed, so a dismiss() called
    // during the removal returns at the check above.
    m_showing->set(false);
    const QPointer<OvRoute> route = std::exchange(m_route, nullptr);
    if (route && route->navigator())
        route->navigator()->removeRoute(route);
}

/*
 * Runs a crop from a file on disk to the path of a new file. show() reads the file, puts the
 * dialog on the navigator as a route and waits until that route closes or is destroyed. Meanwhile
 * the confirm button starts a coroutine that has the chosen frame cropped and closes the route
 * with the path, which show() then receives as its result.
 */
#include "widgets/ov_crop/crop_image_dialog.h"

#include <memory>

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorofuture.h>

#include "core/ui/ui_bridge.h"
#include "core/utils/image_pick_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_crop/crop_area.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcCrop, "plumeo.crop")

constexpr int radius = 10;

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the picture, so the frame is measured in the picture as it
    // is seen. A failed read gives a null image, which hasPicture() reports.
    reader.setAutoTransform(true);
    return reader.read();
}

QPushButton *footerButton(const QString &text, const QString &name, const QColor &color)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(OvFontUtils::px(15));
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }").arg(color.name()));
    // A push button does not grow in height by default; expanding both ways makes the whole footer
    // on either side of the divider clickable.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

// Completes with the value the route closes with; with none when it goes away without closing.
QCoro::Task<QVariant> closedValue(QPointer<OvRoute> route)
{
    if (!route)
        co_return QVariant();
    // Shared by both connections and this coroutine, so the promise lives as long as one of them
    // may still need it.
    auto promise = std::make_shared<QPromise<QVariant>>();
    QFuture<QVariant> future = promise->future();
    promise->start();
    auto finish = [promise](const QVariant &value) {
        // A route that closes is destroyed later as well, so the second signal must not add
        // another result.
        if (promise->future().isFinished())
            return;
        promise->addResult(value);
        promise->finish();
    };
    QObject::connect(route, &OvRoute::closed, route, finish);
    QObject::connect(route, &QObject::destroyed, route, [finish] { finish(QVariant()); });
    co_return co_await future;
}

} // namespace

// m_image is decoded from the member, as the parameter has been moved from by then; m_picture must
// therefore stay declared before m_image.
CropImageDialog::CropImageDialog(QByteArray picture, int width, int height, QWidget *parent)
    : OvStatelessView(parent)
    , m_picture(std::move(picture))
    , m_image(decode(m_picture))
    , m_width(width)
    , m_height(height)
{
    setObjectName(QStringLiteral("cropImageDialog"));
    setFixedSize(sizeHint());
}

QSize CropImageDialog::sizeHint() const
{
    // The extra 1 is the rule between area and footer: 400 + 48 + 1 gives a height of 449.
    return QSize(dialogWidth, areaHeight + footerHeight + 1);
}

CropArea *CropImageDialog::area() const
{
    return m_area;
}

QWidget *CropImageDialog::onBuild()
{
    const OvBaseTheme c = colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each build makes a new area with its initial frame, so building again drops what the user
    // has dragged. m_area follows the newest one.
    m_area = new CropArea(m_image, m_width, m_height);
    m_area->setFixedHeight(areaHeight);
    column->addWidget(m_area);

    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    // A plain widget paints its palette's window colour only with this set.
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::Window, c.dividerE8);
    rule->setPalette(rulePalette);
    column->addWidget(rule);

    auto *footer = new QWidget;
    footer->setFixedHeight(footerHeight);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPushButton *cancel = footerButton(QStringLiteral("取消"), QStringLiteral("cropCancel"), c.text99);
    QPushButton *ok = footerButton(QStringLiteral("确定"), QStringLiteral("cropConfirm"), c.text33);
    auto *divider = new QWidget;
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    divider->setPalette(rulePalette);
    row->addWidget(cancel);
    row->addWidget(divider);
    row->addWidget(ok);
    column->addWidget(footer);

    connect(cancel, &QPushButton::clicked, this, [this] { OvNavigator::back(this); });
    // The coroutine gets a guarded pointer instead of this, because the dialog may be gone before
    // the crop has finished.
    connect(ok, &QPushButton::clicked, this,
        [this] { TaskUtils::fireAndForget(confirm(QPointer<CropImageDialog>(this)), QStringLiteral("crop")); });
    return content;
}

void CropImageDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), radius, radius);
    // The card shows through behind the footer, whose buttons are transparent; the crop area
    // rounds its own top corners by the same 10 pixels.
    painter.fillPath(card, colors().cardFF);
}

QCoro::Task<> CropImageDialog::confirm(QPointer<CropImageDialog> dialog)
{
    // A second press while a crop is running does nothing, so one file is written at a time.
    if (!dialog || dialog->m_busy || !dialog->m_area)
        co_return;
    dialog->m_busy = true;
    const std::optional<QString> path = co_await ImagePickUtils::cropToFile(dialog->m_picture, dialog->m_area->frame());
    // The dialog can be closed during the wait, so it is checked again before any member is used.
    if (!dialog)
        co_return;
    // Cleared on failure too, so that the user can try again in the open dialog.
    dialog->m_busy = false;
    if (!path) {
        UiBridge::toast(QStringLiteral("裁剪失败"));
        co_return;
    }
    OvNavigator::back(dialog, *path);
}

QCoro::Task<std::optional<QString>> CropImageDialog::show(int width, int height, QString file)
{
    QFile in(file);
    // An unreadable file ends with a log entry only, while a file that does not decode also shows
    // a toast.
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(lcCrop).noquote() << "cannot read" << file << in.errorString();
        co_return std::nullopt;
    }
    // Held by a unique_ptr until it is pushed, so the early return below destroys the dialog.
    auto dialog = std::make_unique<CropImageDialog>(in.readAll(), width, height);
    OvNavigator *navigator = App::navigatorKey()->currentState();
    if (!navigator || !dialog->hasPicture()) {
        qCWarning(lcCrop).noquote() << "no picture to crop in" << file;
        UiBridge::toast(QStringLiteral("无法读取图片"));
        co_return std::nullopt;
    }
    // The route owns the dialog from here on.
    const QPointer<OvRoute> route = navigator->pushLayer(OvRouteKind::CenterDialog, dialog.release());
    const QVariant result = co_await closedValue(route);
    // Only a non-empty string counts as a crop; closing without a result gives an invalid value
    // and ends as none.
    if (result.typeId() != QMetaType::QString || result.toString().isEmpty())
        co_return std::nullopt;
    co_return result.toString();
}

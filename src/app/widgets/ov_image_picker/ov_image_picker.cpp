/*
 * Shows the picture named by an observable path and writes a newly picked or cleared path back to
 * that same observable. A click on the box starts pick() as a detached task, whose result goes
 * into the value and not straight into the picture. onBuild reads the value through watch and lays
 * out the widgets from it, an empty path meaning that nothing is chosen.
 */
#include "widgets/ov_image_picker/ov_image_picker.h"

#include "core/utils/image_pick_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_svg/ov_svg.h"

namespace {

// A free function with guarded pointers as parameters: the coroutine keeps its own copies, so it
// can tell after the wait whether the picker or the value has been destroyed.
QCoro::Task<> pickInto(QPointer<OvImagePicker> picker, QPointer<Observable<QString>> value, int width, int height)
{
    const std::optional<QString> file = co_await ImagePickUtils::pickImage(width, height);
    if (!picker || !value || !file || file->isEmpty())
        co_return;
    value->set(*file);
}

} // namespace

OvImagePicker::OvImagePicker(
    Observable<QString> *value, const QString &placeholderAsset, int cropWidth, int cropHeight, QWidget *parent)
    : OvStatefulView(parent)
    , m_value(value)
    , m_placeholder(placeholderAsset)
    , m_cropWidth(cropWidth)
    , m_cropHeight(cropHeight)
{
    setFixedSize(boxWidth, boxHeight);
}

QCoro::Task<> OvImagePicker::pick()
{
    return pickInto(this, m_value, m_cropWidth, m_cropHeight);
}

void OvImagePicker::clear()
{
    if (m_value)
        m_value->set(QString());
}

QWidget *OvImagePicker::onBuild()
{
    const QString path = m_value ? watch(*m_value) : QString();
    auto *stack = new QWidget;
    auto *image = new OvImage(path.isEmpty() ? m_placeholder : path);
    image->setFit(OvImage::Fit::Fill);
    image->setObjectName(QStringLiteral("picture"));
    auto *box
        = new OvContainer({.child = image, .width = boxWidth, .height = boxHeight, .borderRadius = 3, .onTap = [this] {
                               TaskUtils::fireAndForget(pick(), QStringLiteral("pick a cover"));
                           }});
    box->setObjectName(QStringLiteral("box"));
    box->setParent(stack);
    box->move(0, 0);
    if (!path.isEmpty()) {
        auto *clearButton = new OvContainer(
            {.child = new OvSvg(QStringLiteral("assets/icons/ic_common_clear.png"), std::nullopt, 18, 18),
                .width = 26,
                .height = 26,
                .padding = QMargins(4, 4, 4, 4),
                .onTap = [this] { clear(); }});
        clearButton->setObjectName(QStringLiteral("clear"));
        clearButton->setParent(stack);
        // Parented after the box, so it lies above it and gets the clicks in its corner. The x is
        // 90 - 26 = 64.
        clearButton->move(boxWidth - 26, 0);
    }
    return stack;
}

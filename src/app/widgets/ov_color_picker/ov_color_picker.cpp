/*
 * Combines a saturation and value area, a hue slider, preset swatches and a hex field into one
 * colour picker. m_current holds the colour in HSV, and its change signal is what updates the area
 * and the slider. The area, the slider and the hex entry go through pick, while swatches take
 * their own path in pickSwatch; both store the colour first and emit colorPicked last, so
 * listeners find the picker already up to date.
 */
#include "widgets/ov_color_picker/ov_color_picker.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/utils/color_utils.h"
#include "widgets/ov_color_picker/ov_color_fields.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_input_filters.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_toast/toast_utils.h"

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<QColor> &OvColorPicker::defaultSwatches()
{
    static const QList<QColor> swatches{QColor(Qt::black), QColor(0xFFDA2C06), QColor(0xFFC97003), QColor(0xFF077E0C),
        QColor(0xFF1073D3), QColor(0xFFC71585)};
    return swatches;
}

// Leaving presetColors unset gives the default swatches, whereas an empty list gives none.
OvColorPicker::OvColorPicker(const QColor &defaultColor, std::optional<QList<QColor>> presetColors, QWidget *parent)
    : QWidget(parent)
    , m_current(OvHsvColor::fromColor(defaultColor))
    , m_swatches(presetColors.value_or(defaultSwatches()))
{
    const OvBaseTheme theme = OvThemeUtils::getColors(parent);
    setFixedWidth(pickerWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_area = new OvColorArea(this);
    m_area->setFixedSize(pickerWidth, 160);
    column->addWidget(m_area);
    column->addSpacing(3);
    m_hue = new OvHueSlider(this);
    m_hue->setFixedSize(pickerWidth, 30);
    column->addWidget(m_hue);
    column->addSpacing(3);

    auto *swatchRow = new QWidget(this);
    swatchRow->setFixedWidth(pickerWidth);
    auto *swatches = new QHBoxLayout(swatchRow);
    swatches->setContentsMargins(8, 0, 8, 0);
    swatches->setSpacing(10);
    for (int i = 0; i < m_swatches.size(); ++i) {
        // The index is captured by value because the tap comes long after the loop variable is
        // gone.
        auto *swatch = new OvContainer(
            {.width = 24, .height = 24, .color = m_swatches[i], .borderRadius = 5, .onTap = [this, i] {
                 pickSwatch(i);
             }});
        swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
        swatches->addWidget(swatch);
    }
    swatches->addStretch(1);
    column->addWidget(swatchRow);

    m_text = new OvTextEditingController(ColorUtils::colorToHex(defaultColor), this);
    m_field = new OvTextField(m_text, this);
    m_field->setMaxLines(1);
    // Six hex digits are the whole text: the "# " is a decoration prefix and not part of what
    // onApply reads.
    m_field->setMaxLength(6);
    m_field->setInputFilters(
        {OvInputFilters::onlyCharacters(QStringLiteral("0123456789abcdefABCDEF")), OvInputFilters::upperCase()});
    m_field->setTextStyle(OvTextStyle{.fontSize = 12.5, .color = theme.text66});
    m_field->setDecoration(OvInputDecoration{.hintText = QStringLiteral("请输入颜色值"),
        .hintStyle = OvTextStyle{.fontSize = 12.5, .color = theme.textAA},
        .prefixText = QStringLiteral("# "),
        .prefixStyle = OvTextStyle{.fontSize = 12.5, .color = theme.text66},
        .contentPadding = QMargins(10, 0, 0, 0),
        .borderColor = theme.borderCC,
        .focusedBorderColor = theme.borderCC,
        .borderRadius = 5});
    m_field->setFixedSize(180, 30);
    m_field->setBoxHeight(30);
    connect(m_field, &OvTextField::submitted, this, [this] { onApply(); });

    auto *apply = new OvText(QStringLiteral("应用"),
        {.fontSize = 11,
            .color = theme.text66,
            .textAlign = Qt::AlignHCenter,
            .width = 46,
            .boxHeight = 30,
            .alignment = Qt::AlignCenter,
            .borderRadius = 3,
            .borderColor = theme.borderCC,
            .onTap = [this] { onApply(); }});
    apply->setObjectName(QStringLiteral("apply"));

    auto *entryRow = new QWidget(this);
    auto *entries = new QHBoxLayout(entryRow);
    entries->setContentsMargins(8, 12, 8, 6);
    entries->setSpacing(0);
    entries->addWidget(m_field);
    entries->addStretch(1);
    entries->addWidget(apply);
    column->addWidget(entryRow);

    // The change signal covers later changes only, so the starting colour is passed on by hand.
    m_area->setColor(m_current.value());
    m_hue->setColor(m_current.value());
    connect(&m_current, &ObservableBase::changed, this, [this] {
        m_area->setColor(m_current.value());
        m_hue->setColor(m_current.value());
    });
    // Starts from the stored colour so that the hue survives. Going through RGB would lose it as
    // soon as saturation or value reaches 0. Alpha is set to 1, so a pick is opaque even if the
    // default colour was not.
    connect(m_area, &OvColorArea::picked, this, [this](double s, double v) {
        OvHsvColor c = m_current.value();
        c.saturation = s;
        c.value = v;
        c.alpha = 1;
        pick(c, true);
    });
    // At saturation 0 a new hue leaves the RGB colour unchanged, yet it is kept in m_current and
    // shows once saturation is raised.
    connect(m_hue, &OvHueSlider::picked, this, [this](double hue) {
        OvHsvColor c = m_current.value();
        c.hue = hue;
        c.alpha = 1;
        pick(c, true);
    });
}

// updateField is false when the colour came from the text field, which then keeps the text as the
// user typed it.
void OvColorPicker::pick(const OvHsvColor &color, bool updateField)
{
    m_current.setForced(color);
    const QColor rgb = color.toColor();
    if (updateField)
        m_text->setText(ColorUtils::colorToHex(rgb));
    Q_EMIT colorPicked(rgb);
}

// The swatch itself is written to the field and emitted, not a colour converted to HSV and back,
// so rounding cannot alter it. The current hue is passed to fromColor because black, white and
// greys have no hue of their own.
void OvColorPicker::pickSwatch(int index)
{
    if (index < 0 || index >= m_swatches.size())
        return;
    const QColor swatch = m_swatches[index];
    m_current.setForced(OvHsvColor::fromColor(swatch, m_current.value().hue));
    m_text->setText(ColorUtils::colorToHex(swatch));
    Q_EMIT colorPicked(swatch);
}

// Reached by submitting the field and by tapping the button. Any length other than six, such as
// the short form FFF, shows the toast and leaves the colour unchanged. Only the length is tested
// here; the field's filter restricts typed characters to hex digits.
void OvColorPicker::onApply()
{
    const QString text = m_text->text().trimmed();
    if (text.size() != 6) {
        ToastUtils::show(QString::fromUtf8(formatError));
        return;
    }
    QColor color = ColorUtils::hexToColor(text);
    // Six digits carry no alpha, so the colour is made opaque explicitly.
    color.setAlpha(255);
    pick(OvHsvColor::fromColor(color, m_current.value().hue), false);
}

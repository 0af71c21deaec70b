/*
 * Ties a slider, a value label and an optional reset button to one number that the caller
 * supplies. Movement of the slider goes out through onChanged and onChangedEnd, while m_value
 * changes only in setValue, called from outside or by the connection that follow makes. The label
 * is written from m_value alone; the thumb may differ from it during a drag and is set back when
 * the drag ends. A theme change recolours the existing widgets.
 */
#include "widgets/ov_item/ov_item_slider.h"

#include <cmath>

#include <QHBoxLayout>

#include "core/utils/observable.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_slider/ov_slider.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

OvItemSlider::OvItemSlider(OvNumber value, std::optional<double> defaultValue, double minimum, double maximum,
    int divisions, std::function<void(double)> onChanged, OvItemSliderOptions options, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_defaultValue(defaultValue)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_onChanged(std::move(onChanged))
    , m_options(std::move(options))
{
    OvFlex::setFlex(this, flex);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const OvBaseTheme theme = OvThemeUtils::getColors(parent);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_slider = new OvSlider(toReal(value), minimum, maximum, divisions, this);
    layout->addWidget(m_slider, 1);
    m_label = new OvText(label(),
        {.fontSize = 11.5,
            .color = theme.text33,
            .textAlign = Qt::AlignHCenter,
            .margin = QMargins(0, 0, 2, 0),
            .alignment = Qt::AlignCenter});
    m_label->setObjectName(QStringLiteral("value"));
    m_label->setMinimumWidth(int(std::ceil(OvFontUtils::autoScale(24))) + 2);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
    if (m_defaultValue) {
        m_reset = new OvContainer(
            {.child = new OvSvg(QStringLiteral("assets/icons/ic_common_reset.png"), theme.iconC7, 12, 12),
                .onTap = [this] { reset(); }});
        m_reset->setObjectName(QStringLiteral("reset"));
        layout->addWidget(m_reset, 0, Qt::AlignVCenter);
    }
    layout->addSpacing(0);
    // The row is kept across rebuilds of the panel around it, so it takes a new colour set in place.
    connect(&OvThemeUtils::appTheme(), &ObservableBase::changed, this, [this] {
        const OvBaseTheme colours = OvThemeUtils::getColors(this);
        // The options are read, changed in one field and written back, so that font size, margin
        // and alignment stay as they were set at construction.
        OvTextOptions textOptions = m_label->options();
        textOptions.color = colours.text33;
        m_label->setOptions(textOptions);
        if (m_reset) {
            if (auto *icon = m_reset->findChild<OvSvg *>())
                icon->setTint(colours.iconC7);
        }
    });
    // Only reports the movement. Neither m_value nor the label is touched here, so without an
    // answer from the caller the label keeps its old text.
    connect(m_slider, &OvSlider::valueChanged, this, [this](double v) {
        if (m_onChanged)
            m_onChanged(v);
    });
    connect(m_slider, &OvSlider::changeEnded, this, [this](double v) {
        // The callback may delete this row, for instance by closing the panel; the guard keeps the
        // lambda from using members after that.
        const QPointer<OvItemSlider> self(this);
        if (m_options.onChangedEnd)
            m_options.onChangedEnd(v);
        // While the pointer is down the thumb follows it; once let go, the thumb stands at the value the row was
        // given, so a change the caller refused (or has not stored yet) does not stay on screen.
        if (self)
            m_slider->setValue(toReal(m_value));
    });
}

void OvItemSlider::setValue(OvNumber value)
{
    m_value = value;
    // During a drag the thumb stays under the pointer, while m_value and the label already take
    // the new number. The changeEnded handler then moves the thumb to the latest m_value.
    if (!m_slider->isDragging())
        m_slider->setValue(toReal(value));
    m_label->setText(label());
}

void OvItemSlider::follow(const ObservableBase &observable, std::function<OvNumber()> read)
{
    setValue(read());
    // The row is the context object, so the connection ends with it and read is not called
    // afterwards. Whatever read captures must live as long as the row. A further call of follow
    // adds a connection and does not replace the earlier one.
    connect(&observable, &ObservableBase::changed, this, [this, read = std::move(read)] { setValue(read()); });
}

double OvItemSlider::toReal(const OvNumber &value)
{
    return std::visit([](auto v) { return double(v); }, value);
}

QString OvItemSlider::formatValue(const OvNumber &value, const std::function<QString(double)> &format)
{
    // A custom format takes precedence and gets a double even for an integer value: 16 arrives as
    // 16.0.
    if (format)
        return format(toReal(value));
    if (const int *whole = std::get_if<int>(&value))
        return QString::number(*whole);
    const double real = std::get<double>(value);
    // The shortest text that reads back as the same number: 0.1 gives "0.1", and 16.0 gives "16",
    // completed below to "16.0". Text with an exponent, such as "1e+20", and infinities or NaN get
    // no suffix.
    QString text = QString::number(real, 'g', QLocale::FloatingPointShortest);
    // A real number keeps its decimal point even when it is whole: 16.0, not 16.
    if (std::isfinite(real) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QString OvItemSlider::label() const
{
    return formatValue(m_value, m_options.onFormatValue);
}

bool OvItemSlider::hasResetButton() const
{
    return m_reset != nullptr;
}

double OvItemSlider::getDefValue() const
{
    // Without a default the minimum is returned. In a range of 0 to 10, a default of 12 gives 10
    // and one of -3 gives 0.
    const double value = m_defaultValue.value_or(m_minimum);
    if (value < m_minimum)
        return m_minimum;
    if (value > m_maximum)
        return m_maximum;
    return value;
}

void OvItemSlider::reset()
{
    if (!m_defaultValue)
        return;
    const double value = getDefValue();
    // onChanged may delete the row, and then m_options must not be read. The thumb and label are
    // not moved here; they follow when the caller passes the new value to setValue.
    const QPointer<OvItemSlider> self(this);
    if (m_onChanged)
        m_onChanged(value);
    if (self && m_options.onChangedEnd)
        m_options.onChangedEnd(value);
}

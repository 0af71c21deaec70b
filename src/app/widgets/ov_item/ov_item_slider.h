#pragma once

#include <functional>
#include <optional>
#include <variant>

#include <QPointer>
#include <QWidget>

class ObservableBase;
class OvSlider;
class OvText;

// A number as the caller holds it: an integer is labelled without a decimal point, a real number always with
// one (16 and 16.0).
using OvNumber = std::variant<int, double>;

struct OvItemSliderOptions
{
    // Text of the value label, given the value as a real number.
    std::function<QString(double)> onFormatValue;
    // The final value when the user lets go (and after a reset).
    std::function<void(double)> onChangedEnd;
};

// The slider part of a setting row (weight 99): the slider, its value label and, with a default value, a reset
// button. The value must lie in the range: the row does not clamp what it is given.
//
// The row always shows the value it was given, in its own number kind (an integer row labels 16, never "16.0"):
// a press or drag reports the new value to onChanged, and the label shows it only once the caller gives it back;
// the thumb follows the pointer while it is down and then returns to the given value. The row is updated in place
// (setValue, follow) rather than rebuilt, so a drag in progress survives a change of the setting it shows.
class OvItemSlider final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvItemSlider)

public:
    static constexpr int flex = 99;

    OvItemSlider(OvNumber value, std::optional<double> defaultValue, double minimum, double maximum, int divisions,
        std::function<void(double)> onChanged, OvItemSliderOptions options = {}, QWidget *parent = nullptr);

    OvNumber value() const { return m_value; }
    void setValue(OvNumber value);
    // Shows read() now and again whenever the observable changes.
    void follow(const ObservableBase &observable, std::function<OvNumber()> read);

    QString label() const;
    bool hasResetButton() const;
    OvSlider *slider() const { return m_slider; }
    // The reset value: the default clamped to the range.
    double getDefValue() const;
    // The reset button's action: onChanged, then onChangedEnd, both with the reset value.
    void reset();

    static QString formatValue(const OvNumber &value, const std::function<QString(double)> &format);
    static double toReal(const OvNumber &value);

private:
    OvNumber m_value;
    std::optional<double> m_defaultValue;
    double m_minimum;
    double m_maximum;
    std::function<void(double)> m_onChanged;
    OvItemSliderOptions m_options;
    OvSlider *m_slider = nullptr;
    OvText *m_label = nullptr;
    QWidget *m_reset = nullptr;
};

#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QWidget>

#include "core/utils/observable.h"
#include "widgets/ov_color_picker/ov_hsv_color.h"

class OvColorArea;
class OvHueSlider;
class OvTextEditingController;
class OvTextField;

// The colour chooser of the editor's colour settings: a saturation and value field, a hue slider, swatches and a
// six-digit hexadecimal field with "应用". Every pick sets the current colour, updates the field where it applies
// and reports the colour through colorPicked(), in that order. The parts are updated in place, so a drag in the
// field or on the slider is never interrupted.
class OvColorPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvColorPicker)

public:
    static constexpr int pickerWidth = 320;
    static constexpr const char *formatError = "颜色格式错误，请输入六位16进制颜色值，如：#00FF00";

    static const QList<QColor> &defaultSwatches();

    // presetColors replaces the default swatches when given (an empty list shows none).
    explicit OvColorPicker(const QColor &defaultColor, std::optional<QList<QColor>> presetColors = std::nullopt,
        QWidget *parent = nullptr);

    Observable<OvHsvColor> &curHsvColor() { return m_current; }
    OvTextEditingController *textController() const { return m_text; }
    OvTextField *hexField() const { return m_field; }
    OvColorArea *colorArea() const { return m_area; }
    OvHueSlider *hueSlider() const { return m_hue; }
    const QList<QColor> &swatches() const { return m_swatches; }

    // Applies the field: six characters give the colour (opaque); anything else shows the format toast.
    void onApply();
    void pickSwatch(int index);

Q_SIGNALS:
    void colorPicked(const QColor &color);

private:
    void pick(const OvHsvColor &color, bool updateField);

    Observable<OvHsvColor> m_current;
    QList<QColor> m_swatches;
    OvTextEditingController *m_text = nullptr;
    OvTextField *m_field = nullptr;
    OvColorArea *m_area = nullptr;
    OvHueSlider *m_hue = nullptr;
};

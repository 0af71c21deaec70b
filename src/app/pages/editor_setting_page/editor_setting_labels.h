#pragma once

#include <QString>

// The value labels of the editor's sliders.
class EditorSettingLabels final
{
public:
    // The value times 100 cut to a whole number. The small lift keeps stored values such as 0.29 and 0.58, which
    // are a hair below in binary, from showing 28 and 57.
    static int percent(double value);
    // "25%" for 0.25.
    static QString percentLabel(double value);
    // The bar-opacity label: p = percent(value), one more when p ends in 4 (so an alpha byte that reads back as
    // 0.34 shows 35); below 100 a blank goes before it: " 35%", "100%".
    static QString barOpacityLabel(double value);
    // A whole number cut from the slider's value: the label of the integer sliders.
    static QString wholeLabel(double value);

private:
    EditorSettingLabels() = delete;
};

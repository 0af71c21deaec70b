#pragma once

#include <functional>

#include <QString>

#include "widgets/ov_text_field/ov_text_value.h"

// A filter sees the value before an input and the value the input made, and returns the value to keep.
using OvInputFilter = std::function<OvTextValue(const OvTextValue &oldValue, const OvTextValue &newValue)>;

class OvInputFilters final
{
public:
    // Drops line breaks (a pasted paragraph becomes one line).
    static OvInputFilter singleLine();
    // Limits what an input adds so the text holds at most `characters` user-visible characters. A text that
    // is already longer (set by the program) is never shortened: only the new characters are cut.
    static OvInputFilter maxLength(int characters);
    // Refuses an input (the old value stays) unless every character of the new text is one of `allowed`.
    static OvInputFilter onlyCharacters(const QString &allowed);
    static OvInputFilter upperCase();

    static int characterCount(const QString &text);

private:
    OvInputFilters() = delete;
};

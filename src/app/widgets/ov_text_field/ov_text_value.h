#pragma once

#include <QString>

// What a text field holds: the text and the selection (base is where it was started, extent where the caret
// stands). A selection of -1, -1 is unset: the caret goes to the end when the field takes the focus, where a click
// does not place it.
// Offsets count UTF-16 units.
struct OvTextValue
{
    QString text;
    int base = -1;
    int extent = -1;

    bool hasSelection() const { return base >= 0 && extent >= 0; }
    int start() const { return qMin(base, extent); }
    int end() const { return qMax(base, extent); }
    bool operator==(const OvTextValue &) const = default;
};

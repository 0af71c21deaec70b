#pragma once

#include <QString>

// The longest-text rule of one-line inputs, counted in characters as the user sees them (an emoji or a letter
// with its accent is one). It limits typing and pasting only: a text set from code may be longer, and an edit
// that does not lengthen the text is always taken.
class OvInputLimit final
{
public:
    static qsizetype length(const QString &text);
    // The text an edit from `before` to `after` leaves: `after` when it fits or is no longer than `before`;
    // otherwise `before` with the inserted part cut to what still fits.
    static QString apply(const QString &before, const QString &after, qsizetype maxLength);

private:
    OvInputLimit() = delete;
};

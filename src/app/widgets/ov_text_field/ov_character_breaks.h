#pragma once

#include <QStringView>

// Where one character as the writer sees it ends and the next begins: a letter with its marks, a surrogate pair, a
// flag, an emoji with its skin tone or its joined parts. Taken from ICU's character break rules rather than Qt's
// text layout, whose boundaries fall inside the surrogate pair after Thai, Khmer or Myanmar text. Each thread keeps
// an iterator of its own; the text is read around the position only, however long it is.
class OvCharacterBreaks final
{
public:
    // The start and the end of the text are boundaries; a position outside it is not.
    static bool isBoundary(QStringView text, int position);
    // The first boundary after the position (the text's length at its end).
    static int next(QStringView text, int position);
    // The last boundary before the position (0 at its start).
    static int previous(QStringView text, int position);
    // The position if it is a boundary, else the boundary before it.
    static int atOrBefore(QStringView text, int position);

private:
    OvCharacterBreaks() = delete;
};

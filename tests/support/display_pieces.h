#pragma once

#include <QString>

class OvTextEditingController;

// What a field that shows long paragraphs in pieces holds, read back for checks.
class DisplayPieces final
{
public:
    // The document's text with the cut separators taken out and every other paragraph separator as a line break:
    // the field's text when the two are in step. Names the first cut that stands on no separator otherwise.
    static QString shownText(const OvTextEditingController &controller);
    // Every cut stands between two characters as the writer sees them, inside a paragraph longer than twice the
    // piece length, and the cuts ascend.
    static bool cutsFit(const OvTextEditingController &controller);

private:
    DisplayPieces() = delete;
};

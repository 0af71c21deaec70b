/*
 * Checks a text field's document against its text and its list of cuts. Cuts are positions in the
 * text, while the document holds one extra paragraph separator for each.
 */
#include "support/display_pieces.h"

#include <QTextDocument>

#include "widgets/ov_text_field/ov_display_cuts.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

QString DisplayPieces::shownText(const OvTextEditingController &controller)
{
    const QString document = controller.document()->toRawText().left(controller.document()->characterCount() - 1);
    const QList<int> &cuts = controller.displayCuts().positions();
    QString text;
    text.reserve(document.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        // Each earlier cut has put one separator before this one. Cuts 2 and 4 in "abcdef" stand
        // at 2 and 5 in the document.
        const qsizetype at = cuts.at(i) + i;
        if (at < from || at >= document.size() || document.at(at) != QChar::ParagraphSeparator)
            return QStringLiteral("<cut %1 stands on no separator>").arg(i);
        text += QStringView(document).sliced(from, at - from);
        from = at + 1;
    }
    text += QStringView(document).sliced(from);
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

bool DisplayPieces::cutsFit(const OvTextEditingController &controller)
{
    const QString &text = controller.text();
    int previous = 0;
    // The paragraph of the cut before, read once for all the cuts in it.
    qsizetype start = 0;
    // Below any position, so the first cut looks up its paragraph.
    qsizetype end = -1;
    for (const int at : controller.displayCuts().positions()) {
        // previous starts at 0, so a cut at the very start is refused and at - 1 below stays
        // valid.
        if (at <= previous || !OvDisplayCuts::fits(text, at))
            return false;
        previous = at;
        if (at > end) {
            start = text.lastIndexOf(u'\n', at - 1) + 1;
            end = text.indexOf(u'\n', at);
            if (end < 0)
                end = text.size();
        }
        // With a piece length of 100, a paragraph of 200 may not be cut, one of 201 may.
        if (end - start <= 2 * controller.pieceLength())
            return false;
    }
    return true;
}

/*
 * Applies the writer's text settings in two ways: to each edit as it happens and to a whole text
 * on request. For an edit, format works out what was typed from the values before and after it,
 * then either lets the new value stand or redoes the edit on the old value with other text. For a
 * whole text, smartCompose runs three passes over its lines: spaces, blank lines, indents. The
 * settings are read on each call, so a change takes effect with the next edit.
 */
#include "pages/book_page/editor_utils.h"

#include "core/services/keyboard_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/string_utils.h"
#include "pages/book_page/quick_input_bar_utils.h"

const QString EditorUtils::indent = QStringLiteral("\u3000\u3000");

namespace {

// Calls fn for each line of text (the pieces between "\n"), as views into text.
template <typename Fn> void forEachLine(const QString &text, Fn fn)
{
    // Calls fn at least once: an empty text is one empty line, and "a\n" gives "a" and then an
    // empty line.
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(u'\n', from);
        if (at < 0) {
            fn(QStringView(text).sliced(from));
            return;
        }
        fn(QStringView(text).sliced(from, at - from));
        from = at + 1;
    }
}

bool isBlank(QStringView line)
{
    return EditorUtils::trimmed(line).isEmpty();
}

} // namespace

bool EditorUtils::isWhiteSpace(QChar c)
{
    // isSpace covers the full-width space, so an existing indent is trimmed like other white
    // space; U+FEFF is a format character that it leaves out.
    return c.isSpace() || c.unicode() == 0xFEFF;
}

QStringView EditorUtils::trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isWhiteSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The typed text lies between the old selection's start and the new selection's end: "ab" with the
// caret at 1 becoming "aXb" with the caret at 2 gives "X". A deletion leaves the new end at or
// before the old start and gives an empty string.
QString EditorUtils::getInputValue(const OvTextValue &oldValue, const OvTextValue &newValue)
{
    if (!oldValue.hasSelection() || !newValue.hasSelection())
        return QString();
    const int start = oldValue.start();
    const int end = newValue.end();
    if (start >= end || end > newValue.text.size())
        return QString();
    return newValue.text.mid(start, end - start);
}

// Replaces the selection, or appends when there is none. The caret lands after the inserted text,
// shifted by selectionOffset: a two-character pair put in at 3 with -1 leaves it at 4, between the
// two.
OvTextValue EditorUtils::buildNewValue(const OvTextValue &value, const QString &text, int selectionOffset)
{
    const int length = int(value.text.size());
    const int start = value.hasSelection() ? qBound(0, value.start(), length) : length;
    // Bounded from start, so the replaced length can't be negative.
    const int end = value.hasSelection() ? qBound(start, value.end(), length) : length;
    OvTextValue out;
    out.text = value.text;
    out.text.replace(start, end - start, text);
    out.base = out.extent = qBound(0, start + int(text.size()) + selectionOffset, int(out.text.size()));
    return out;
}

std::optional<OvTextValue> EditorUtils::checkTwinSymbol(
    const QString &text, const OvTextValue &value, bool isPhysicalKeyboard)
{
    // Only a single character is paired; longer input passes through as it is.
    if (!SettingUtils::isTwinSymbol().getValue() || text.size() != 1)
        return std::nullopt;
    for (const QString &pair : QuickInputBarUtils::twinSymbols()) {
        // front and back need every listed pair to be non-empty.
        const bool opens = pair.front() == text.front();
        const bool closesQuote = isPhysicalKeyboard && pair.back() == text.front()
            && (pair == QStringLiteral("“”") || pair == QStringLiteral("‘’"));
        if (opens || closesQuote)
            return buildNewValue(value, pair, -1);
    }
    return std::nullopt;
}

// True where a space belongs to a paragraph's indent: at a line's start or after one full-width
// space there. In "a\n" plus one such space, caret 3 qualifies; after a second, caret 4 doesn't,
// so a third space stays ordinary.
bool EditorUtils::needToFullSpace(const OvTextValue &value)
{
    if (!SettingUtils::isForceFullSpace().getValue())
        return false;
    const int caret = value.hasSelection() ? value.start() : int(value.text.size());
    const QString &text = value.text;
    if (caret <= 0)
        return true;
    if (caret > text.size())
        return false;
    // Handled apart because the last test reads text[caret - 2], which would be index -1 here.
    if (caret == 1)
        return text[0] == QChar(fullSpace) || text[0] == u'\n';
    if (text[caret - 1] == u'\n')
        return true;
    return text[caret - 2] == u'\n' && text[caret - 1] == QChar(fullSpace);
}

QString EditorUtils::normalizeBreaks(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    // The two-character breaks go first; replacing each "\r" alone beforehand would turn one
    // "\r\n" into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

OvTextValue EditorUtils::format(
    const OvTextValue &oldValue, const OvTextValue &newValue, bool isTitle, const QString &pasted)
{
    const QString typed = pasted.isEmpty() ? getInputValue(oldValue, newValue) : pasted;
    if (typed.isEmpty())
        return newValue;
    // Rebuilt from oldValue, since newValue already holds the "\r".
    if (typed.contains(u'\r'))
        return buildNewValue(oldValue, normalizeBreaks(typed));
    // Matches a lone line break only, so a longer paste containing breaks keeps its own
    // paragraphs.
    if (!isTitle && typed == QStringLiteral("\n")) {
        QString paragraphBreak = SettingUtils::paragraphLine().getValue() == QStringLiteral("one")
            ? QStringLiteral("\n\n")
            : QStringLiteral("\n");
        // With "one" and "two" set, Enter inserts four characters: two breaks and two full-width
        // spaces, with the caret after them.
        if (SettingUtils::paragraphIndent().getValue() == QStringLiteral("two"))
            paragraphBreak += indent;
        return paragraphBreak == QStringLiteral("\n") ? newValue : buildNewValue(oldValue, paragraphBreak);
    }
    // Asks about oldValue, because in newValue the caret already stands behind the typed space.
    if (!isTitle && typed == QStringLiteral(" ") && needToFullSpace(oldValue))
        return buildNewValue(oldValue, QString(QChar(fullSpace)));
    if (std::optional<OvTextValue> paired = checkTwinSymbol(typed, oldValue, KeyboardUtils::isPhysicalKeyboard()))
        return *paired;
    return newValue;
}

OvInputFilter EditorUtils::formatFilter(bool isTitle)
{
    return [isTitle](const OvTextValue &oldValue, const OvTextValue &newValue) {
        return format(oldValue, newValue, isTitle);
    };
}

QString EditorUtils::smartCompose(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(u'\r');
    // The space pass keeps white space at the start of a line; the indent pass, run last, replaces
    // it when its setting is "zero" or "two".
    return handleParagraphIndent(handleBlankLine(clearExtraSpace(cleaned)));
}

QString EditorUtils::clearExtraSpace(const QString &text)
{
    if (!SettingUtils::isClearExtraSpace().getValue())
        return text;
    QString out;
    out.reserve(text.size());
    bool firstLine = true;
    forEachLine(text, [&](QStringView line) {
        if (!firstLine)
            out += u'\n';
        firstLine = false;
        qsizetype i = 0;
        while (i < line.size() && isWhiteSpace(line[i]))
            ++i;
        // Leading white space is copied unchanged, so a line of nothing else survives this pass
        // whole.
        out += line.first(i);
        // The pieces between runs of white space; a space goes between two when they join Latin words.
        QChar previousEnd;
        bool hasPrevious = false;
        while (i < line.size()) {
            const qsizetype start = i;
            while (i < line.size() && !isWhiteSpace(line[i]))
                ++i;
            const QStringView piece = line.sliced(start, i - start);
            // The run is skipped without output; a space is added only once another piece follows,
            // which also drops trailing white space.
            while (i < line.size() && isWhiteSpace(line[i]))
                ++i;
            if (piece.isEmpty())
                continue;
            if (hasPrevious && StringUtils::isBetweenWord(QString(previousEnd), QString(piece.front())))
                out += u' ';
            out += piece;
            previousEnd = piece.back();
            hasPrevious = true;
        }
    });
    return out;
}

QString EditorUtils::handleBlankLine(const QString &text)
{
    const QString mode = SettingUtils::paragraphLine().getValue();
    // Any other setting leaves the text alone. With "one", "a\n\n\nb" becomes "a\n\nb"; with
    // "zero" it becomes "a\nb".
    if (mode != QStringLiteral("zero") && mode != QStringLiteral("one"))
        return text;
    const QStringView separator = mode == QStringLiteral("one") ? QStringView(u"\n\n") : QStringView(u"\n");
    QString out;
    out.reserve(text.size() + text.size() / 8);
    bool first = true;
    forEachLine(text, [&](QStringView line) {
        if (isBlank(line))
            return;
        if (!first)
            out += separator;
        first = false;
        out += line;
    });
    return out;
}

QString EditorUtils::handleParagraphIndent(const QString &text)
{
    const QString mode = SettingUtils::paragraphIndent().getValue();
    if (mode != QStringLiteral("zero") && mode != QStringLiteral("two"))
        return text;
    const bool indented = mode == QStringLiteral("two");
    QString out;
    out.reserve(text.size() + text.size() / 8);
    forEachLine(text, [&](QStringView line) {
        const QStringView trimmedLine = trimmed(line);
        // No break is written while out is empty, so blank lines at the top vanish; later ones
        // stay as empty lines without an indent.
        if (!out.isEmpty())
            out += u'\n';
        if (indented && !trimmedLine.isEmpty())
            out += indent;
        out += trimmedLine;
    });
    return out;
}

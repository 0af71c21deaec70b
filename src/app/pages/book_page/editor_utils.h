#pragma once

#include <optional>

#include <QString>

#include "widgets/ov_text_field/ov_input_filters.h"
#include "widgets/ov_text_field/ov_text_value.h"

// The chapter editor's text rules: what an edit typed, inserting at the caret, paired symbols, the automatic
// formatting of typed text (full-width space at a paragraph start, the paragraph break on Enter, pairs, carriage
// returns) and the one-step re-formatting of a whole body. They read the editor settings (isForceFullSpace,
// isTwinSymbol, paragraphLine, paragraphIndent, isClearExtraSpace) when they run. Pure functions, GUI thread
// (the settings live there).
class EditorUtils final
{
public:
    static constexpr char16_t fullSpace = u'\u3000';
    // The indent of a paragraph: two U+3000.
    static const QString indent;

    // The text an edit typed: newValue's text from oldValue's selection start to newValue's caret (empty when
    // that range is empty). Values carry no composition: the field reports only committed text.
    static QString getInputValue(const OvTextValue &oldValue, const OvTextValue &newValue);
    // text put in place of value's selection; the caret stands after it, moved by selectionOffset.
    static OvTextValue buildNewValue(const OvTextValue &value, const QString &text, int selectionOffset = 0);
    // With isTwinSymbol on: the first pair whose opening symbol is text (or, from a hardware keyboard, whose
    // closing curly quote is text) put in place of the selection with the caret between its halves.
    static std::optional<OvTextValue> checkTwinSymbol(
        const QString &text, const OvTextValue &value, bool isPhysicalKeyboard);
    // With isForceFullSpace on: the caret of value stands at the start of a paragraph (after at most one U+3000).
    static bool needToFullSpace(const OvTextValue &value);
    // Every "\r\n", then "\n\r", then remaining "\r" made one "\n".
    static QString normalizeBreaks(QString text);

    // The automatic formatting of one edit of the title (isTitle) or the body. A paste gives the text it brought
    // as it came (pasted): that is what it typed, carriage returns included, which the field has turned into
    // line breaks already.
    static OvTextValue format(
        const OvTextValue &oldValue, const OvTextValue &newValue, bool isTitle, const QString &pasted = QString());
    static OvInputFilter formatFilter(bool isTitle);

    // The one-step re-formatting of a body: carriage returns dropped, then the three steps below in order.
    static QString smartCompose(const QString &text);
    // Inner runs of white space dropped (one " " kept between two Latin words), trailing white space dropped,
    // the leading indent of each line kept. Unchanged while isClearExtraSpace is off.
    static QString clearExtraSpace(const QString &text);
    // Blank lines dropped and paragraphs joined by one ("zero") or two ("one") line breaks; else unchanged.
    static QString handleBlankLine(const QString &text);
    // Every line trimmed ("zero") and indented by two U+3000 ("two"); leading blank lines dropped; else unchanged.
    static QString handleParagraphIndent(const QString &text);

    // Unicode White_Space and U+FEFF.
    static bool isWhiteSpace(QChar c);
    static QStringView trimmed(QStringView text);

private:
    EditorUtils() = delete;
};

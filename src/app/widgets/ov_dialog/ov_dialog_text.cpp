#include "widgets/ov_dialog/ov_dialog_text.h"

#include <memory>

#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_scroll_bar_style.h"

namespace {

// Paragraphs longer than twice this are shown in pieces of about this many characters, as in the editor.
constexpr int longTextPiece = 2000;
constexpr int scrollBarWidth = 16;
constexpr int scrollBarGap = 8;

} // namespace

QLabel *OvDialogText::label(
    const QString &text, const QFont &font, QColor color, Qt::Alignment alignment, bool wrap, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setWordWrap(wrap);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

OvDialogParagraph::OvDialogParagraph(const QString &text, const QFont &font, QColor color, qreal lineHeight,
    Qt::Alignment alignment, bool selectable, QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(selectable ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    setTextInteractionFlags(
        selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    if (!selectable)
        viewport()->setCursor(Qt::ArrowCursor);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    document()->setDocumentMargin(0);
    document()->setDefaultFont(font);
    setFont(font);
    setPlainText(text);

    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment);
    // The line box is the factor times the font size, as the design gives it, not times the font's own spacing.
    if (lineHeight > 0)
        block.setLineHeight(lineHeight * OvFontUtils::pixelSizeOf(font), QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(block);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int OvDialogParagraph::heightForWidth(int width) const
{
    if (document()->isEmpty())
        return 0;
    // Measure on a copy: the document of the view is laid out for the width it has now.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(std::max(1, width));
    return qCeil(copy->size().height());
}

QSize OvDialogParagraph::sizeHint() const
{
    const int width = std::max(this->width(), 100);
    return {width, heightForWidth(width)};
}

void OvDialogParagraph::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    document()->setTextWidth(viewport()->width());
}

OvDialogLongText::OvDialogLongText(const QString &text, qreal fontSize, QColor color, qreal lineHeight, int maxHeight,
    bool selectable, QWidget *parent)
    : QWidget(parent)
    , m_controller(new OvTextEditingController(QString(), this))
    , m_maxHeight(maxHeight)
{
    m_controller->document()->setUndoRedoEnabled(false);
    m_controller->setPieceLength(longTextPiece);
    m_controller->setText(text);
    m_field = new OvTextField(m_controller, this);
    OvTextStyle style;
    style.fontSize = fontSize;
    style.color = color;
    style.height = lineHeight;
    m_field->setTextStyle(style);
    OvPlainTextEdit *edit = m_field->edit();
    edit->setReadOnly(true);
    if (selectable) {
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit->setFocusPolicy(Qt::ClickFocus);
        // A caret of its own at the start: a field given the focus without one puts it at the end, and a click
        // to select would first scroll there.
        m_controller->setSelection(0, 0);
    } else {
        edit->setTextInteractionFlags(Qt::NoTextInteraction);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->viewport()->setCursor(Qt::ArrowCursor);
    }
    // The lines keep clear of the scroll bar beside them.
    edit->verticalScrollBar()->setStyleSheet(OvScrollBarStyle::sheet(color, scrollBarWidth, scrollBarGap));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
}

QSize OvDialogLongText::sizeHint() const
{
    const int width = std::max(this->width(), 100);
    const QString &text = m_controller->text();
    // A short text is measured; a long one takes the whole height it may have, without laying it out for that.
    if (text.size() > 2 * longTextPiece)
        return {width, m_maxHeight};
    const QMargins margins = m_field->layout()->contentsMargins();
    QTextDocument measure;
    measure.setDocumentMargin(0);
    measure.setDefaultFont(m_field->edit()->font());
    measure.setPlainText(text);
    measure.setTextWidth(std::max(1, width - margins.left() - margins.right()));
    int lines = 0;
    for (QTextBlock block = measure.firstBlock(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout()->lineCount());
    // A pixel more than the lines: the field shows its bar for a last line that reaches its bottom edge.
    const int height = qCeil(lines * m_field->linePitch()) + 1 + margins.top() + margins.bottom();
    return {width, std::min(height, m_maxHeight)};
}

#include "widgets/ov_dialog/ov_dialog_text.h"

#include <memory>

#include <QLabel>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "widgets/ov_theme/ov_font_utils.h"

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

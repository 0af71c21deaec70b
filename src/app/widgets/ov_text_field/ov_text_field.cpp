/*
 * Draws a decorated box around a plain text edit and an optional prefix label, and turns the edits
 * of its controller into filtered, reported changes. The text itself lives in the controller: an
 * edit comes back through its edited signal to flush(), which runs the input filters against the
 * value last reported, writes a correction if one is needed and then emits textChanged. Style and
 * decoration go through applyStyle(), which ends in relayout(), since the height of a one-line
 * field follows from the fonts and line pitch set before. The context menu is handed to a
 * presenter shared by the fields, and its commands run as user input, so they take the same path
 * as typing.
 */
#include "widgets/ov_text_field/ov_text_field.h"

#include <cmath>

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_text_field/ov_find_highlighter.h"
#include "widgets/ov_text_field/ov_focus_node.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

// The kit's list pop-up at the pointer, in the navigator the field lives in (none outside one).
void presentInPopup(OvTextField *field, const QPoint &globalPosition, QList<OvTextField::MenuEntry> entries)
{
    const OvNavigator *navigator = OvNavigator::of(field);
    if (!navigator)
        return;
    // The entries were taken by value, so their actions can be moved into the pop-up's items.
    QList<OvPopupItem> items;
    for (OvTextField::MenuEntry &entry : entries)
        items.append(OvPopupItem{entry.title, std::move(entry.action), false, entry.enabled});
    PopupUtils::showList(field, items, navigator->mapFromGlobal(globalPosition));
}

// The shadows and the inner blur of the style, at the field's interface scale as its font size is.
OvTextLook lookOf(const OvTextStyle &style)
{
    OvTextLook look;
    // autoScale(1) serves as a plain factor here: where it gives 1.5, an offset of (0, 2) becomes
    // (0, 3).
    for (const OvTextShadow &shadow : style.shadows)
        look.shadows.append({shadow.color, shadow.offset * OvFontUtils::autoScale(1)});
    if (style.foreground)
        look.innerBlur = OvFontUtils::autoScale(style.foreground->innerBlurSigma);
    return look;
}

// One presenter for the whole program, created at the first call. It is returned by reference so
// that setMenuPresenter() can replace it in place.
OvTextField::MenuPresenter &menuPresenter()
{
    static OvTextField::MenuPresenter presenter = presentInPopup;
    return presenter;
}

} // namespace

OvTextField::OvTextField(OvTextEditingController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_edit(new OvPlainTextEdit(this))
{
    Q_ASSERT(controller);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    m_prefix = new QLabel(this);
    m_prefix->setTextFormat(Qt::PlainText);
    m_prefix->hide();
    layout->addWidget(m_prefix);
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_edit);

    m_edit->setController(controller);
    // The text already in the controller counts as reported, so the first edit is compared with it
    // and not with an empty value.
    controller->setReportedValue(controller->value());
    m_highlighter = new OvFindHighlighter(m_edit);

    connect(controller, &OvTextEditingController::edited, this, &OvTextField::flush);
    connect(controller, &OvTextEditingController::valueChanged, this, &OvTextField::selectionChanged);
    connect(m_edit, &OvPlainTextEdit::focusChanged, this, [this](bool hasFocus) {
        if (m_focusNode)
            m_focusNode->notifyFocus(hasFocus);
        // The border can change colour with the focus, and it is painted by this widget rather
        // than by the edit, so it needs a repaint of its own.
        update();
        Q_EMIT selectionChanged();
    });
    connect(m_edit, &OvPlainTextEdit::submitted, this, [this] {
        if (m_controller)
            Q_EMIT submitted(m_controller->text());
    });
    connect(m_edit, &OvPlainTextEdit::tabPressed, this, [this] {
        if (m_focusNode)
            m_focusNode->handleTab();
    });
    connect(m_edit, &OvPlainTextEdit::menuRequested, this, &OvTextField::showMenu);
    applyStyle();
}

OvTextField::~OvTextField()
{
    // The controller is not deleted here and may go on sending signals. Without this, its
    // connections would last until QObject's destructor, when the members the slots use are
    // already gone.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    // The edit loses the focus while QWidget's destructor deletes it, after this object's members are gone.
    disconnect(m_edit, nullptr, this, nullptr);
}

// With null, the focus and Tab handlers set up in the constructor find no node and do nothing,
// while the edit keeps the tab setting it had.
void OvTextField::setFocusNode(OvFocusNode *node)
{
    m_focusNode = node;
    if (!node)
        return;
    node->attach(m_edit);
    m_edit->setTabInsertsIndent(node->tabInsertsIndent());
}

void OvTextField::setTextStyle(const OvTextStyle &style)
{
    m_style = style;
    applyStyle();
}

void OvTextField::setDecoration(const OvInputDecoration &decoration)
{
    m_decoration = decoration;
    applyStyle();
}

// A negative number means no limit; 0 is a real limit. The text present is not touched, as the
// limit works as an input filter from the next user edit on.
void OvTextField::setMaxLength(int characters)
{
    m_maxLength = characters;
}

// Only 1 is treated specially: it adds the single-line filter and fixes the edit's height to one
// line. Other values are laid out alike.
void OvTextField::setMaxLines(int lines)
{
    m_maxLines = lines;
    m_edit->setSingleLine(lines == 1);
    relayout();
}

void OvTextField::setTextAlign(Qt::Alignment alignment)
{
    m_edit->setTextAlignment(alignment);
}

void OvTextField::setBoxHeight(int height)
{
    m_boxHeight = height;
    relayout();
}

void OvTextField::setBoxPadding(const QMargins &padding)
{
    m_boxPadding = padding;
    relayout();
}

// A line height set on the controller's layout wins; otherwise the spacing comes from the edit's
// font.
qreal OvTextField::linePitch() const
{
    if (m_controller && m_controller->layout()->lineHeight() > 0)
        return m_controller->layout()->lineHeight();
    return QFontMetricsF(m_edit->font()).lineSpacing();
}

// The order matters, as each filter gets the result of the one before. The length limit comes last
// so that it also holds for what a custom filter adds.
QList<OvInputFilter> OvTextField::activeFilters() const
{
    QList<OvInputFilter> filters;
    if (m_maxLines == 1)
        filters << OvInputFilters::singleLine();
    filters << m_filters;
    if (m_maxLength >= 0)
        filters << OvInputFilters::maxLength(m_maxLength);
    return filters;
}

// Returning during a composition leaves the reported value alone, so once the composition is over
// the filters compare with the text from before it began.
void OvTextField::flush(bool fromInput)
{
    // A field whose text a newer field took over reports nothing more of it.
    if (!m_controller || m_controller->isComposing() || m_edit->controller() != m_controller)
        return;
    // A copy, because setReportedValue() below overwrites the original while the old text is still
    // needed for the last comparison.
    const OvTextValue before = m_controller->reportedValue();
    OvTextValue now = m_controller->value();
    if (now.text != before.text && fromInput) {
        OvTextValue filtered = now;
        // Every filter sees the same earlier value. If "ab" became "ab1" and a filter takes the
        // digit out, the correction restores "ab" and textChanged is not emitted.
        for (const OvInputFilter &filter : activeFilters())
            filtered = filter(before, filtered);
        if (filtered != now) {
            m_controller->applyCorrection(filtered);
            now = m_controller->value();
        }
    }
    // Stored before the signal, so a slot that edits the text again is compared with this value. A
    // change of the selection alone is remembered here without a textChanged.
    m_controller->setReportedValue(now);
    if (now.text != before.text)
        Q_EMIT textChanged(now.text);
}

void OvTextField::applyStyle()
{
    m_fontSize = OvFontUtils::autoScale(m_style.fontSize.value_or(16));
    // The height factor is one of the font size, which is already scaled.
    const OvTextStyle &style = m_style;
    const QFont font = style.toFont(m_fontSize);
    m_edit->setFont(font);
    m_edit->document()->setDefaultFont(font);
    // Must be set before relayout() runs, because linePitch() reads it for the height of a
    // one-line field.
    if (m_controller)
        m_controller->layout()->setLineHeight(style.linePitch(m_fontSize));
    m_edit->setTextColor(style.color || style.foreground ? style.paintColor() : palette().color(QPalette::Text));
    m_edit->setTextLook(lookOf(style));
    // Follows the scaled font size: at 20 the caret is 24 high.
    m_edit->setCaretHeight(1.2 * m_fontSize);

    const OvTextStyle hintStyle = m_decoration.hintStyle.value_or(OvTextStyle{});
    const QFont hintFont = hintStyle.toFont(OvFontUtils::autoScale(hintStyle.fontSize.value_or(16)));
    // Without a colour in the hint style, the hint takes the palette's text colour at 60% opacity.
    QColor hintColor = palette().color(QPalette::Text);
    hintColor.setAlphaF(0.6);
    m_edit->setHint(m_decoration.hintText, hintFont, hintStyle.color.value_or(hintColor));

    m_prefix->setVisible(!m_decoration.prefixText.isEmpty());
    m_prefix->setText(m_decoration.prefixText);
    m_prefix->setFont(
        m_decoration.prefixStyle.toFont(OvFontUtils::autoScale(m_decoration.prefixStyle.fontSize.value_or(16))));
    if (m_decoration.prefixStyle.color) {
        QPalette p = m_prefix->palette();
        p.setColor(QPalette::WindowText, *m_decoration.prefixStyle.color);
        m_prefix->setPalette(p);
    }
    relayout();
    update();
}

void OvTextField::relayout()
{
    // Rounded up so that the contents stay clear of the stroke: with a box padding of 4, a content
    // padding of 8 and a border of 1.5, each margin is 4 + 8 + 2 = 14.
    const int border = m_decoration.borderColor ? int(std::ceil(m_decoration.borderWidth)) : 0;
    const QMargins margins = m_boxPadding + m_decoration.contentPadding + QMargins(border, border, border, border);
    layout()->setContentsMargins(margins);
    if (m_maxLines == 1) {
        m_edit->setFixedHeight(int(std::ceil(linePitch())));
        layout()->setAlignment(m_edit, Qt::AlignVCenter);
    } else {
        // setFixedHeight() sets both the minimum and the maximum, so both are released when a
        // one-line field gets more lines.
        m_edit->setMinimumHeight(0);
        m_edit->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    if (m_boxHeight > 0)
        setFixedHeight(m_boxHeight);
    updateGeometry();
}

QSize OvTextField::sizeHint() const
{
    const QMargins m = layout()->contentsMargins();
    if (m_maxLines == 1) {
        // Relies on relayout() having fixed the edit's height: an edit of 23 with margins of 14
        // above and below gives 51. A box height that was set takes precedence.
        const int height = m_boxHeight > 0 ? m_boxHeight : m_edit->height() + m.top() + m.bottom();
        return QSize(200, height);
    }
    return QWidget::sizeHint();
}

QSize OvTextField::minimumSizeHint() const
{
    if (m_maxLines == 1)
        return QSize(40, sizeHint().height());
    return QWidget::minimumSizeHint();
}

void OvTextField::paintEvent(QPaintEvent *)
{
    if (!m_decoration.fillColor && !m_decoration.borderColor)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box padding stays outside the painted box, while the content padding lies within it.
    const QRectF box = QRectF(rect()).marginsRemoved(m_boxPadding.toMarginsF());
    const qreal radius = m_decoration.borderRadius;
    if (m_decoration.fillColor) {
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, *m_decoration.fillColor);
    }
    if (m_decoration.borderColor) {
        const qreal width = m_decoration.borderWidth;
        // The focus colour replaces the normal border colour and has no effect without one.
        const bool focused = m_edit->hasFocus() && m_decoration.focusedBorderColor;
        painter.setPen(QPen(focused ? *m_decoration.focusedBorderColor : *m_decoration.borderColor, width));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the box is drawn in by half the width; a border of 2
        // moves in by 1 and stays inside.
        painter.drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius, radius);
    }
}

void OvTextField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show with autofocus on takes the focus, so hiding and showing the field again
    // does not pull it away from another widget.
    if (m_autofocus && !m_autofocusDone) {
        m_autofocusDone = true;
        m_edit->setFocus(Qt::OtherFocusReason);
    }
}

// What is enabled is decided once, when the menu is opened.
QList<OvTextField::MenuEntry> OvTextField::menuEntries()
{
    const QTextCursor cursor = m_edit->textCursor();
    const bool hasText = m_controller && !m_controller->text().isEmpty();
    const bool hasSelection = cursor.hasSelection();
    const bool editable = !m_edit->isReadOnly();
    // A menu entry can outlive the field, so the commands hold a guarded pointer and do nothing
    // once the edit is gone.
    const QPointer<OvPlainTextEdit> edit = m_edit;
    // Each command is one input of the user, filtered and reported like typing.
    auto command = [edit](void (QPlainTextEdit::*slot)()) {
        return [edit, slot] {
            if (!edit)
                return;
            // Lives until the slot has returned, so a paste over a selection, which removes and
            // inserts, is reported once.
            OvTextEditingController::EditScope scope(edit->controller(), true);
            (edit->*slot)();
        };
    };
    // The keys are named as this platform's keyboard names them (Ctrl+A here), as the shortcuts follow it.
    auto title = [](const QString &name, QKeySequence::StandardKey key) {
        return name + QStringLiteral("  ") + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    return {
        {title(QStringLiteral("全选"), QKeySequence::SelectAll), hasText, command(&QPlainTextEdit::selectAll)},
        {title(QStringLiteral("剪切"), QKeySequence::Cut), hasSelection && editable, command(&QPlainTextEdit::cut)},
        {title(QStringLiteral("复制"), QKeySequence::Copy), hasSelection, command(&QPlainTextEdit::copy)},
        {title(QStringLiteral("粘贴"), QKeySequence::Paste), editable && m_edit->canPaste(),
            command(&QPlainTextEdit::paste)},
    };
}

// Applies to every field, also those that exist already; an empty presenter brings back the
// default pop-up.
void OvTextField::setMenuPresenter(MenuPresenter presenter)
{
    menuPresenter() = presenter ? std::move(presenter) : MenuPresenter(presentInPopup);
}

void OvTextField::showMenu(const QPoint &globalPosition)
{
    menuPresenter()(this, globalPosition, menuEntries());
}

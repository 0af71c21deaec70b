#include "pages/editor_page/ov_editor.h"

#include <cmath>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include "core/font/font_setting_utils.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "pages/book_page/tag_field_binding.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/ov_row_line.h"
#include "widgets/ov_text_field/ov_focus_node.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_scroll_bar_style.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

constexpr int titlePaddingTop = 16;
constexpr int titlePaddingBottom = 6;
constexpr int scrollBarWidth = 8;
// Lines moved by one notch of the wheel, as the body itself scrolls.
constexpr int wheelLines = 3;

QColor editorFontColor()
{
    const bool dark = OvThemeUtils::isDarkMode();
    return QColor::fromRgba(
        quint32(dark ? SettingUtils::editorFontColorDark().getValue() : SettingUtils::editorFontColor().getValue()));
}

// What title and body share: colour, letter spacing, slant, underline and the editor's font family.
OvTextStyle commonStyle()
{
    OvTextStyle style;
    style.color = EditorThemeUtils::editorFontColor();
    style.letterSpacing = SettingUtils::editorLayoutFontSpacing().getValue() / 5.0 - 1;
    style.italic = SettingUtils::editorFontItalic().getValue();
    style.underline = SettingUtils::editorFontUnderline().getValue();
    style.fontFamily = FontSettingUtils::editorFontFamily().value();
    style.fontFamilyFallback = FontSettingUtils::editorFontFamilyFallback().value();
    return style;
}

} // namespace

OvEditor::OvEditor(TagLogic *tagLogic, QWidget *parent)
    : OvStatefulView(parent)
    , m_tagLogic(tagLogic)
{
    Q_ASSERT(tagLogic);
    setObjectName(QStringLiteral("ovEditor"));
    connect(tagLogic, &TagLogic::scrollToBottomRequested, this, &OvEditor::scrollToBottom);
    connect(tagLogic, &TagLogic::revealRequested, this, [this](bool inTitle, int) {
        if (inTitle)
            showTitle();
    });
}

OvEditor::~OvEditor() = default;

QList<OvInputFilter> OvEditor::getTextInputFormatters(TagLogic *tagLogic, bool isTitle)
{
    return tagLogic ? tagLogic->inputFilters(isTitle) : QList<OvInputFilter>();
}

Qt::Alignment OvEditor::getTitleTextAlign()
{
    switch (SettingUtils::editorLayoutTitleAlign().getValue()) {
    case LayoutTitleAlign::Left:
        return Qt::AlignLeft;
    case LayoutTitleAlign::Right:
        return Qt::AlignRight;
    case LayoutTitleAlign::Center:
    case LayoutTitleAlign::Hide:
        return Qt::AlignHCenter;
    }
    return Qt::AlignHCenter;
}

void OvEditor::onInit()
{
    // Every setting of the look restyles the fields in place.
    const QList<const ObservableBase *> looks{
        &SettingUtils::editorFontSize().observable(),
        &SettingUtils::editorFontItalic().observable(),
        &SettingUtils::editorFontUnderline().observable(),
        &SettingUtils::ovFontWeight().observable(),
        &SettingUtils::editorFontColor().observable(),
        &SettingUtils::editorFontColorDark().observable(),
        &SettingUtils::themeMode().observable(),
        &OvThemeUtils::appTheme(),
        &SettingUtils::editorLayoutRowSpacing().observable(),
        &SettingUtils::editorLayoutFontSpacing().observable(),
        &SettingEditorLayoutHorizontalPadding::setting().observable(),
        &SettingEditorLayoutBottomSafeDistance::setting().observable(),
        &SettingEditorTitleBarType::setting().observable(),
        &FontSettingUtils::editorFontFamily(),
        &FontSettingUtils::editorFontFamilyFallback(),
    };
    for (const ObservableBase *look : looks)
        connect(look, &ObservableBase::changed, this, &OvEditor::restyle);
    // Showing or hiding the title changes the column itself.
    connect(&SettingUtils::editorLayoutTitleAlign().observable(), &ObservableBase::changed, this,
        &OvEditor::markNeedsBuild);
    if (SettingUtils::openMoveToBottom().getValue())
        QTimer::singleShot(0, this, &OvEditor::scrollToBottom);
}

void OvEditor::onDispose()
{
    disconnect(this);
}

QWidget *OvEditor::onBuild()
{
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("ovEditorColumn"));
    m_column->installEventFilter(this);
    if (!m_tagLogic)
        return m_column;
    m_title = SettingUtils::editorLayoutTitleAlign().getValue() == LayoutTitleAlign::Hide
        ? nullptr
        : static_cast<OvTextField *>(buildTitleEditor());
    m_text = static_cast<OvTextField *>(buildTextEditor());
    m_scrollBar = new QScrollBar(Qt::Vertical, m_column);
    m_scrollBar->setObjectName(QStringLiteral("ovEditorScrollBar"));
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &OvEditor::onScrollBarMoved);
    connect(m_scrollBar, &QScrollBar::sliderReleased, this, &OvEditor::syncScrollBarFromBody);
    QScrollBar *bodyBar = m_text->edit()->verticalScrollBar();
    connect(bodyBar, &QScrollBar::rangeChanged, this, &OvEditor::syncScrollBarFromBody);
    // The body moves through its bar, and by itself for the caret and the page keys, without a word from its bar.
    connect(bodyBar, &QScrollBar::valueChanged, this, &OvEditor::followBody);
    connect(m_text->edit(), &OvPlainTextEdit::viewChanged, this, &OvEditor::followBody);
    // Past the body's start the keys go on up the page, to its top.
    connect(m_text->edit(), &OvPlainTextEdit::topReached, this, [this] { setTitleShift(0); });
    m_titleShift = 0;
    m_bodyValue = 0;
    restyle();
    return m_column;
}

QWidget *OvEditor::buildTitleEditor()
{
    auto *field = new OvTextField(m_tagLogic->titleController(), m_column);
    field->setObjectName(QStringLiteral("ovEditorTitle"));
    // Filters, focus node, one line of at most 100 characters, the undo keys; the tab saves by itself.
    TagFieldBinding::bind(field, m_tagLogic, true);
    connect(m_tagLogic->titleFocusNode(), &OvFocusNode::focusChanged, this, [this](bool hasFocus) {
        if (hasFocus)
            showTitle();
    });
    field->edit()->viewport()->installEventFilter(this);
    return field;
}

QWidget *OvEditor::buildTextEditor()
{
    auto *field = new OvTextField(m_tagLogic->textController(), m_column);
    field->setObjectName(QStringLiteral("ovEditorText"));
    field->setMaxLines(0);
    TagFieldBinding::bind(field, m_tagLogic, false);
    field->edit()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->edit()->viewport()->installEventFilter(this);
    field->edit()->installEventFilter(this);
    field->installEventFilter(this);
    // The rules follow the lines of the text: the box starts at the top of the first paragraph on screen (lines
    // keep one pitch across paragraphs), reaches past the bottom of the view and spans the text column.
    const QPointer<OvTextField> text = field;
    new OvRowLine(field->edit()->viewport(), [text]() -> OvRowLineBox {
        if (!text)
            return {};
        OvPlainTextEdit *edit = text->edit();
        const QRectF first = edit->lineRect(edit->visibleRange().first);
        const qreal top = first.isNull() ? 0 : first.top();
        const auto [inkTop, inkBottom] = edit->lineInk();
        return {QRectF(0, top, edit->viewport()->width(), edit->viewport()->height() - top + text->linePitch()),
            text->linePitch(), inkTop, inkBottom, edit->document()->documentMargin()};
    });
    return field;
}

void OvEditor::restyle()
{
    if (!m_text)
        return;
    // Read without subscribing: a rebuild would recreate the fields and lose their scroll position.
    const OvBaseTheme theme = OvThemeUtils::getColors(this);
    const qreal size = SettingUtils::editorFontSize().getValue();
    if (m_title) {
        OvTextStyle style = commonStyle();
        style.fontSize = size * 1.2 * 0.83;
        style.fontWeight = 700;
        m_title->setTextStyle(style);
        OvInputDecoration decoration;
        decoration.hintText = QStringLiteral("无标题章节");
        OvTextStyle hint = style;
        hint.color = QColor::fromRgba(0xFFCCCCCC);
        decoration.hintStyle = hint;
        m_title->setDecoration(decoration);
        m_title->setTextAlign(getTitleTextAlign());
    }
    OvTextStyle body = commonStyle();
    body.fontSize = size;
    body.height = SettingUtils::editorLayoutRowSpacing().getValue() / 25.0 + 1;
    body = FontWeightUtils::applyOvFontWeightToFace(body, SettingUtils::ovFontWeight().getValue());
    m_text->setTextStyle(body);
    OvInputDecoration decoration;
    decoration.hintText = QStringLiteral("正文");
    OvTextStyle hint = body;
    hint.color = theme.hintC8;
    decoration.hintStyle = hint;
    m_text->setDecoration(decoration);
    // The bar lies on the editor's ground, a colour or a picture, in a tint of the text colour over it.
    m_scrollBar->setStyleSheet(OvScrollBarStyle::sheet(body.color.value_or(theme.text33), scrollBarWidth));
    relayout();
}

int OvEditor::titleHeight() const
{
    return m_title ? m_title->sizeHint().height() : 0;
}

void OvEditor::relayout()
{
    if (!m_column || !m_text)
        return;
    const int width = m_column->width();
    const int height = m_column->height();
    const QWidget *frame = window();
    const double windowWidth = frame ? frame->width() : width;
    const double windowHeight = frame ? frame->height() : height;
    const int fieldWidth = qMax(0, width - scrollBarWidth);
    // The margins follow the window, but give way where they would leave the text column too narrow.
    const auto [leftMargin, rightMargin] = SettingEditorLayoutHorizontalPadding::getMargins(windowWidth, fieldWidth);
    const int left = int(std::lround(leftMargin));
    const int right = int(std::lround(rightMargin));
    const int bottom = int(std::lround(SettingEditorLayoutBottomSafeDistance::getRealValue(windowHeight)));
    if (m_title) {
        m_title->setBoxPadding(QMargins(left, titlePaddingTop, right, titlePaddingBottom));
        const int titleH = titleHeight();
        m_titleShift = qBound(0, m_titleShift, titleH);
        m_title->setGeometry(0, -m_titleShift, fieldWidth, titleH);
    } else {
        m_titleShift = 0;
    }
    const int top = titleHeight() - m_titleShift;
    // The text reaches the bottom of the view; the blank space lies under its end.
    m_text->setBoxPadding(QMargins(left, 0, right, 0));
    m_text->edit()->setBottomSpace(bottom);
    m_text->setGeometry(0, top, fieldWidth, qMax(0, height - top));
    m_scrollBar->setGeometry(width - scrollBarWidth, 0, scrollBarWidth, height);
    syncScrollBarFromBody();
}

void OvEditor::followBody()
{
    if (!m_text)
        return;
    const int value = m_text->edit()->verticalScrollBar()->value();
    if (value == m_bodyValue)
        return;
    m_bodyValue = value;
    // The body moved down: the title has gone out of view above it.
    if (value > 0 && !m_syncing)
        setTitleShift(titleHeight());
    syncScrollBarFromBody();
}

// Title and body are one page: the title comes into view only with the body at its start, never over its middle.
void OvEditor::showTitle()
{
    if (m_text) {
        const QScopedValueRollback guard(m_syncing, true);
        m_text->edit()->verticalScrollBar()->setValue(0);
    }
    setTitleShift(0);
}

void OvEditor::setTitleShift(int shift)
{
    shift = qBound(0, shift, titleHeight());
    if (shift == m_titleShift)
        return;
    m_titleShift = shift;
    relayout();
}

// The outer bar stands for the whole page. Its first steps are the pixels of the title scrolling away; each further
// step is one character of the body: the value is the title's height plus the position of the first character on
// screen, the thumb as long as the characters on screen. Characters need no layout, so the thumb of a long chapter
// stands where the view is in its text, though most of its paragraphs have never been laid out.
void OvEditor::syncScrollBarFromBody()
{
    if (!m_text || !m_scrollBar)
        return;
    const OvPlainTextEdit *edit = m_text->edit();
    const QScrollBar *body = edit->verticalScrollBar();
    const int span = m_title ? titleHeight() : 0;
    const int first = body->value() > 0 ? edit->lineStartPosition(body->value()) : 0;
    const int shown = edit->lineStartPosition(body->value() + body->pageStep()) - first;
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setRange(0, span + edit->lineStartPosition(body->maximum()));
    m_scrollBar->setPageStep(qMax(1, shown));
    m_scrollBar->setSingleStep(qMax(1, shown / qMax(1, body->pageStep())));
    // While the thumb is dragged it stays under the pointer.
    if (!m_scrollBar->isSliderDown())
        m_scrollBar->setValue(body->value() > 0 ? span + first : m_titleShift);
    m_scrollBar->setVisible(body->maximum() > 0);
}

void OvEditor::onScrollBarMoved(int value)
{
    if (!m_text)
        return;
    {
        const QScopedValueRollback guard(m_syncing, true);
        const int span = m_title ? titleHeight() : 0;
        if (value <= span) {
            m_text->edit()->verticalScrollBar()->setValue(0);
            setTitleShift(value);
        } else {
            setTitleShift(span);
            m_text->edit()->revealPosition(value - span, 0);
        }
    }
    syncScrollBarFromBody();
}

void OvEditor::scrollToBottom()
{
    if (!m_text)
        return;
    QScrollBar *body = m_text->edit()->verticalScrollBar();
    setTitleShift(titleHeight());
    body->setValue(body->maximum());
}

bool OvEditor::handleWheel(QObject *watched, QWheelEvent *event)
{
    Q_UNUSED(watched);
    if (!m_text || !m_title)
        return false;
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return false;
    // The title scrolls by the pixels the body would have moved, a fine wheel's small steps included.
    const int pixels = qMax(1, int(std::lround(std::abs(delta) / 120.0 * wheelLines * m_text->linePitch())));
    const QScrollBar *body = m_text->edit()->verticalScrollBar();
    if (delta < 0 && m_titleShift < titleHeight()) {
        setTitleShift(m_titleShift + pixels);
        return true;
    }
    if (delta > 0 && m_titleShift > 0 && body->value() == 0) {
        setTitleShift(m_titleShift - pixels);
        return true;
    }
    return false;
}

bool OvEditor::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_column)
            relayout();
        break;
    case QEvent::KeyPress:
        // Shift+Enter would put a line separator (U+2028) into the chapter: it starts a paragraph as Enter does.
        if (m_text && watched == m_text->edit()) {
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && key->modifiers().testFlag(Qt::ShiftModifier)) {
                QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier,
                    QStringLiteral("\r"), key->isAutoRepeat(), ushort(key->count()));
                QCoreApplication::sendEvent(m_text->edit(), &plain);
                return true;
            }
        }
        break;
    case QEvent::Wheel:
        if (handleWheel(watched, static_cast<QWheelEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return OvStatefulView::eventFilter(watched, event);
}

/*
 * Builds the find and replace bar once and afterwards keeps it in step with the book's find logic
 * through signals. Typed text goes from a field into the logic, and its change comes back to the
 * bar, which updates the field only if it differs and, for the find text, searches the current
 * tab. The arrow and replace buttons act on whichever tab is current at the click. Whether the bar
 * and its replace row show is decided by two flags in the logic, which one function in onBuild
 * applies to the widgets.
 */
#include "pages/editor_page/find_replace_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "widgets/ov_text_field/ov_focus_node.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// The icons drawn by drawGlyph; Repeat and Replace share one drawing.
enum class Glyph
{
    Search,
    Repeat,
    Replace,
    Down,
    Up,
    Close,
};

void drawGlyph(QPainter &p, Glyph glyph, const QRectF &box, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    // The shapes are given in fractions of half the box width, so they scale with the box. In a
    // box of 14, r is 7 and the search lens has a radius of 3.5, set about 1 pixel up and left of
    // the centre.
    const qreal r = box.width() / 2;
    switch (glyph) {
    case Glyph::Search:
        p.drawEllipse(c + QPointF(-r * 0.15, -r * 0.15), r * 0.5, r * 0.5);
        p.drawLine(c + QPointF(r * 0.22, r * 0.22), c + QPointF(r * 0.7, r * 0.7));
        break;
    case Glyph::Repeat:
    case Glyph::Replace:
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
        // arc starts at 30 degrees and sweeps 240, leaving the lower right open. The two lines
        // below form the arrow head at its starting end.
        p.drawArc(QRectF(c.x() - r * 0.6, c.y() - r * 0.6, r * 1.2, r * 1.2), 30 * 16, 240 * 16);
        p.drawLine(c + QPointF(r * 0.52, -r * 0.3), c + QPointF(r * 0.62, r * 0.1));
        p.drawLine(c + QPointF(r * 0.52, -r * 0.3), c + QPointF(r * 0.15, -r * 0.15));
        break;
    case Glyph::Down:
        p.drawPolyline(
            QList<QPointF>{c + QPointF(-r * 0.5, -r * 0.2), c + QPointF(0, r * 0.3), c + QPointF(r * 0.5, -r * 0.2)});
        break;
    case Glyph::Up:
        p.drawPolyline(
            QList<QPointF>{c + QPointF(-r * 0.5, r * 0.2), c + QPointF(0, -r * 0.3), c + QPointF(r * 0.5, r * 0.2)});
        break;
    case Glyph::Close:
        p.drawLine(c + QPointF(-r * 0.45, -r * 0.45), c + QPointF(r * 0.45, r * 0.45));
        p.drawLine(c + QPointF(r * 0.45, -r * 0.45), c + QPointF(-r * 0.45, r * 0.45));
        break;
    }
    p.restore();
}

// A square button with a drawn icon, or a text button with a thin frame; a click runs the action.
class BarButton final : public QWidget
{
public:
    // Pass either a glyph or a label: when a glyph is given, the label is not drawn.
    BarButton(std::optional<Glyph> glyph, QString label, QSize size, std::function<void()> onTap)
        : m_glyph(glyph)
        , m_label(std::move(label))
        , m_onTap(std::move(onTap))
    {
        setFixedSize(size);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

    // A framed state: 1-pixel border and the icon in the theme colour.
    void setActive(bool active)
    {
        m_active = active;
        update();
    }
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const OvBaseTheme theme = OvThemeUtils::getColors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_active ? theme.theme : theme.text33;
        const qreal border = m_active ? 1 : 0.5;
        QColor frame = m_active ? theme.theme : EditorThemeUtils::getBorderColor();
        // An editor border fainter than 0.2 in opacity would hardly show as a button frame, so the
        // theme's border colour replaces it. An active button keeps the theme colour in any case.
        if (!m_active && frame.alphaF() < 0.2)
            frame = theme.borderCC;
        if (underMouse()) {
            QPainterPath hover;
            hover.addRoundedRect(QRectF(rect()), 5, 5);
            p.fillPath(hover, QColor(0, 0, 0, 10));
        }
        p.setPen(QPen(frame, border));
        // A stroke is centred on its path, so the frame is moved inwards by half its width; at the
        // widget's very edge the outer half would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 5, 5);
        if (m_glyph) {
            const qreal s = FindReplaceBar::iconSize;
            drawGlyph(p, *m_glyph, QRectF((width() - s) / 2, (height() - s) / 2, s, s), ink);
        } else {
            p.setPen(ink);
            p.setFont(OvFontUtils::scaled(12));
            p.drawText(rect(), Qt::AlignCenter, m_label);
        }
    }
    // The accepted press brings the release to this button and does not pass on to the widget
    // behind it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Sliding off the button before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::optional<Glyph> m_glyph;
    QString m_label;
    std::function<void()> m_onTap;
    bool m_active = false;
};

// The icon at the left of a field.
class FieldIcon final : public QWidget
{
public:
    explicit FieldIcon(Glyph glyph)
        : m_glyph(glyph)
    {
        setObjectName(QStringLiteral("findBarFieldIcon"));
        setFixedSize(22, FindReplaceBar::fieldHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The icon covers 6 to 20 of the 22 pixels, which gives the field its left margin;
        // framedField therefore sets none of its own.
        drawGlyph(p, m_glyph, QRectF(6, (height() - 14) / 2.0, 14, 14), OvThemeUtils::getColors(this).text99);
    }

private:
    Glyph m_glyph;
};

// Read without subscribing: the fields are restyled in place when the theme changes.
OvTextStyle fieldStyle(const QWidget *context)
{
    return OvTextStyle{.fontSize = 14, .color = OvThemeUtils::getColors(context).text33};
}

// The hint in the hint shade of the colours shown, or (none given) the field's own faded text colour.
OvInputDecoration fieldDecoration(const QWidget *context, const QString &hint, bool hintShade)
{
    OvInputDecoration decoration{.hintText = hint};
    if (hintShade)
        decoration.hintStyle = OvTextStyle{.color = OvThemeUtils::getColors(context).hintC8};
    return decoration;
}

// A field of the bar: an icon, the one-line text field, and (for the find field) the counter, in a thin frame.
QWidget *framedField(Glyph glyph, OvTextField *field, QWidget *counter)
{
    auto *box = new QWidget;
    box->setFixedHeight(FindReplaceBar::fieldHeight);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(0);
    row->addWidget(new FieldIcon(glyph));
    // The text field takes all the width left over by the icon and the counter.
    row->addWidget(field, 1);
    if (counter)
        row->addWidget(counter);
    return box;
}

} // namespace

FindReplaceBar::FindReplaceBar(BookLogic *bookLogic, QWidget *parent)
    : OvStatefulView(parent)
    , m_bookLogic(bookLogic)
    , m_findController(new OvTextEditingController(QString(), this))
    , m_replaceController(new OvTextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("findReplaceBar"));
}

FindReplaceBar::~FindReplaceBar() = default;

QString FindReplaceBar::counterOf(TagLogic *tag)
{
    return tag ? tag->findCounterText() : QString();
}

TagLogic *FindReplaceBar::current() const
{
    // Looked up at each call and not stored, because the current tab can change between two
    // clicks. Null without a book or a current tab, which callers must check.
    return m_bookLogic ? m_bookLogic->curTagLogic().value() : nullptr;
}

void FindReplaceBar::onInit()
{
    if (!m_bookLogic)
        return;
    FindBarLogic *logic = m_bookLogic->findBarLogic();
    // The bar's fields and the logic's texts follow each other: typing stores the text, and a text set from
    // outside (the search, hiding the bar) shows in the field.
    connect(&logic->findText(), &ObservableBase::changed, this, [this] {
        const QString text = m_bookLogic->findBarLogic()->findText().value();
        // The comparison ends the circle: typing a letter sets the logic's text, whose change
        // arrives here, finds the field already holding it and leaves the field alone. Only a text
        // set from elsewhere is written into the field.
        if (m_findController->text() != text)
            m_findController->setText(text);
        findInCurrent();
    });
    // Follows the same circle as the find text but starts no search, since the replacement does
    // not affect what is found.
    connect(&logic->replaceText(), &ObservableBase::changed, this, [this] {
        const QString text = m_bookLogic->findBarLogic()->replaceText().value();
        if (m_replaceController->text() != text)
            m_replaceController->setText(text);
    });
    connect(logic, &FindBarLogic::findFocusRequested, this, [this] {
        // buildFindRow gives this same node to the find field, so a request on the node puts the
        // cursor in the field.
        if (m_bookLogic)
            m_bookLogic->findBarLogic()->findFocusNode()->requestFocus();
    });
    // Hiding the field that has the focus would hand it on to the next field of the page, the chapter's title:
    // the writer goes back to the text instead.
    connect(logic, &FindBarLogic::aboutToHide, this, [this] {
        // The focus is moved only when it lies inside the bar; a writer already working in the
        // text or elsewhere keeps it.
        const QWidget *focus = QApplication::focusWidget();
        if (TagLogic *tag = current(); tag && focus && isAncestorOf(focus))
            tag->focusTextAfterFind();
    });
    // Texts that the logic already held before these connections were made raise no signal here,
    // so both are loaded once by hand.
    m_findController->setText(logic->findText().value());
    m_replaceController->setText(logic->replaceText().value());
}

void FindReplaceBar::findInCurrent()
{
    TagLogic *tag = current();
    const QString text = m_bookLogic ? m_bookLogic->findBarLogic()->findText().value() : QString();
    // A tab already searching for this text is left alone, so setting the same text again does not
    // restart its search. An emptied field differs from the tab's old text and is passed on too.
    if (tag && tag->textController()->findText() != text)
        tag->find(text);
}

void FindReplaceBar::setOnMeasuredArea()
{
    // From here on the bar paints no background of its own and the hints use the theme's hint
    // shade. It may be called before or after the build: restyle updates fields that exist, and
    // fields made later read the flag.
    m_onMeasuredArea = true;
    restyle();
    update();
}

void FindReplaceBar::restyle()
{
    // Both fields are null until the bar has been built, and stay so when it was built without a
    // book.
    if (m_findField) {
        m_findField->setTextStyle(fieldStyle(this));
        m_findField->setDecoration(fieldDecoration(this, QStringLiteral("查找"), m_onMeasuredArea));
    }
    if (m_replaceField) {
        m_replaceField->setTextStyle(fieldStyle(this));
        m_replaceField->setDecoration(fieldDecoration(this, QStringLiteral("替换"), m_onMeasuredArea));
    }
    // The icons and buttons read their colours while painting, so repainting them is enough; only
    // the text fields hold a style that must be set again.
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->update();
}

void FindReplaceBar::paintEvent(QPaintEvent *)
{
    if (m_onMeasuredArea)
        return;
    QPainter p(this);
    p.fillRect(rect(), EditorThemeUtils::getBarColor());
}

QWidget *FindReplaceBar::onBuild()
{
    // Built once: a field shows its controller alone, so the fields are shown and hidden, never made again.
    auto *content = new QWidget;
    // Without a book the bar is an empty widget: no rows are made and nothing is connected.
    if (!m_bookLogic)
        return content;
    FindBarLogic *logic = m_bookLogic->findBarLogic();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(rowGap);
    column->addWidget(buildFindRow());
    QWidget *replaceRow = buildReplaceRow();
    column->addWidget(replaceRow);
    const QPointer<QWidget> row = replaceRow;
    // Brings the widgets in line with both flags at once, whichever of them changed. Hiding acts
    // on the bar itself, not on its content, so the bar gives up its place in the layout around
    // it.
    auto follow = [this, row] {
        if (!m_bookLogic)
            return;
        FindBarLogic *bar = m_bookLogic->findBarLogic();
        setVisible(bar->isVisible().value());
        if (row)
            row->setVisible(bar->isShowReplace().value());
        // The toggle is found by its object name, which must stay the same as the one set in
        // buildFindRow.
        if (auto *toggle = findChild<BarButton *>(QStringLiteral("findToggleReplace")))
            toggle->setActive(bar->isShowReplace().value());
    };
    // The connections are made during the build, so a second build would add a second set of them.
    connect(&logic->isVisible(), &ObservableBase::changed, this, follow);
    // The theme is connected and not watched, because a rebuild on each theme change would make
    // new fields.
    connect(&OvThemeUtils::appTheme(), &ObservableBase::changed, this, &FindReplaceBar::restyle);
    connect(&logic->isShowReplace(), &ObservableBase::changed, this, follow);
    // The direct call below runs while the content has no parent yet, so the search for the toggle
    // among the bar's children cannot reach it. This queued call repeats the step from the event
    // loop, after the build has returned.
    QTimer::singleShot(0, this, follow);
    follow();
    return content;
}

QWidget *FindReplaceBar::buildFindRow()
{
    FindBarLogic *logic = m_bookLogic->findBarLogic();
    m_findField = new OvTextField(m_findController);
    m_findField->setObjectName(QStringLiteral("findField"));
    m_findField->setMaxLines(1);
    // The node comes from the logic, which lets code without access to this field ask for its
    // focus.
    m_findField->setFocusNode(logic->findFocusNode());
    m_findField->setTextStyle(fieldStyle(this));
    m_findField->setDecoration(fieldDecoration(this, QStringLiteral("查找"), m_onMeasuredArea));
    const QPointer<BookLogic> book = m_bookLogic;
    connect(m_findField, &OvTextField::textChanged, this, [book](const QString &text) {
        // Only the logic's text is set here; the search follows from its change signal, connected
        // in onInit, so typed and outside texts take the same path.
        if (book)
            book->findBarLogic()->findText().set(text);
    });
    // The counter is a small view of its own that rebuilds just its label, so a new match count
    // never touches the find field or its cursor.
    auto *counter = new OvObx([book](OvObx &obx) -> QWidget * {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("findCounter"));
        label->setTextFormat(Qt::PlainText);
        label->setFont(OvFontUtils::scaled(12));
        TagLogic *tag = book ? obx.watch(book->curTagLogic()) : nullptr;
        if (tag) {
            // The two values are watched for their changes only; the text itself comes from
            // counterOf, which gives an empty one without a tab.
            obx.watch(tag->findIndex());
            obx.watch(tag->findCount());
        }
        label->setText(counterOf(tag));
        return label;
    });

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(framedField(Glyph::Search, m_findField, counter), 1);
    auto *toggle = new BarButton(Glyph::Replace, QString(), QSize(buttonSize, buttonSize), [book] {
        // The click only turns the flag over. The follow function in onBuild reacts to the change,
        // showing or hiding the replace row and framing this button.
        if (book)
            book->findBarLogic()->isShowReplace().set(!book->findBarLogic()->isShowReplace().value());
    });
    toggle->setObjectName(QStringLiteral("findToggleReplace"));
    toggle->setActive(logic->isShowReplace().value());
    layout->addWidget(toggle);
    // The callbacks hold a guarded pointer to the bar and ask for the current tab at the click, so
    // they act on the tab then shown and do nothing without one.
    const QPointer<FindReplaceBar> self(this);
    auto *next = new BarButton(Glyph::Down, QString(), QSize(buttonSize, buttonSize), [self] {
        if (self && self->current())
            self->current()->findNext();
    });
    next->setObjectName(QStringLiteral("findNext"));
    layout->addWidget(next);
    auto *prev = new BarButton(Glyph::Up, QString(), QSize(buttonSize, buttonSize), [self] {
        if (self && self->current())
            self->current()->findPrev();
    });
    prev->setObjectName(QStringLiteral("findPrev"));
    layout->addWidget(prev);
    auto *close = new BarButton(Glyph::Close, QString(), QSize(buttonSize, buttonSize), [book] {
        if (book)
            book->findBarLogic()->hide();
    });
    close->setObjectName(QStringLiteral("findClose"));
    layout->addWidget(close);
    // Both rows keep the same 40 pixels free at their right end.
    layout->addSpacing(40);
    return row;
}

QWidget *FindReplaceBar::buildReplaceRow()
{
    FindBarLogic *logic = m_bookLogic->findBarLogic();
    m_replaceField = new OvTextField(m_replaceController);
    m_replaceField->setObjectName(QStringLiteral("replaceField"));
    m_replaceField->setMaxLines(1);
    m_replaceField->setFocusNode(logic->replaceFocusNode());
    m_replaceField->setTextStyle(fieldStyle(this));
    m_replaceField->setDecoration(fieldDecoration(this, QStringLiteral("替换"), m_onMeasuredArea));
    const QPointer<BookLogic> book = m_bookLogic;
    connect(m_replaceField, &OvTextField::textChanged, this, [book](const QString &text) {
        if (book)
            book->findBarLogic()->replaceText().set(text);
    });

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // No counter here: the matches belong to the find text, whose row already shows them.
    layout->addWidget(framedField(Glyph::Repeat, m_replaceField, nullptr), 1);
    const QPointer<FindReplaceBar> self(this);
    // Reads both texts from the logic at the click. It does not check the book, so each caller
    // must do that first.
    auto texts = [book] {
        return std::pair{book->findBarLogic()->findText().value(), book->findBarLogic()->replaceText().value()};
    };
    auto *single = new BarButton(std::nullopt, QStringLiteral("替换"),
        QSize(textButtonWidth(QStringLiteral("替换")), buttonSize), [self, book, texts] {
            if (self && book && self->current()) {
                // These are copies, so both arguments stay the same during the replacement even if
                // the logic's texts change meanwhile.
                const auto [find, replace] = texts();
                self->current()->replaceSingle(find, replace);
            }
        });
    single->setObjectName(QStringLiteral("replaceSingle"));
    layout->addWidget(single);
    auto *article = new BarButton(std::nullopt, QStringLiteral("替换全文"),
        QSize(textButtonWidth(QStringLiteral("替换全文")), buttonSize), [self, book, texts] {
            if (self && book && self->current()) {
                const auto [find, replace] = texts();
                self->current()->replaceArticle(find, replace);
            }
        });
    article->setObjectName(QStringLiteral("replaceArticle"));
    layout->addWidget(article);
    auto *whole = new BarButton(std::nullopt, QStringLiteral("替换全书"),
        QSize(textButtonWidth(QStringLiteral("替换全书")), buttonSize), [self, book, texts] {
            if (self && book && self->current()) {
                const auto [find, replace] = texts();
                // The replacement across the book is a coroutine: the click starts it and returns
                // at once without waiting for the result. The string passed along names the task.
                TaskUtils::fireAndForget(
                    self->current()->replaceWithBook(find, replace), QStringLiteral("replace in the whole book"));
            }
        });
    whole->setObjectName(QStringLiteral("replaceBook"));
    layout->addWidget(whole);
    layout->addSpacing(40);
    return row;
}

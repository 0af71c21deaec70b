/*
 * Lays a dialog out as a card whose header and footer keep their height while the body between
 * them scrolls. OvDialog holds the parts and measurements; onBuild() makes a DialogFrame, which
 * moves the parts into a DialogCard and reads them back through the dialog at each layout. Wanted
 * heights go up through heightForWidth(), and the size actually granted comes back down through
 * relayout().
 */
#include "widgets/ov_dialog/ov_dialog.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "widgets/ov_dialog/ov_dialog_paint.h"
#include "widgets/ov_theme/ov_paint.h"

namespace {

// Uses heightForWidth() where the part supports it and the size hint otherwise, raised to the
// minimum height. A null or hidden part takes no room, and an invalid hint of -1 ends as 0.
int heightFor(const QWidget *widget, int width)
{
    if (!widget || widget->isHidden())
        return 0;
    const int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::max({h, widget->minimumHeight(), 0});
}

// The rounded card; the header, the scroll area, the footer and the stack views are its children.
class DialogCard final : public QWidget
{
public:
    explicit DialogCard(QColor fill)
        : m_fill(fill)
    {
        setObjectName(QStringLiteral("ovDialogCard"));
        // A graphics effect covers a widget together with its children, so this one clip rounds
        // the parts too. The shadow lies outside the card and is therefore painted by the frame.
        setGraphicsEffect(new OvRoundedClip(OvDialogPaint::Corners::all(OvDialog::radius), this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
    }

private:
    QColor m_fill;
};

// Places the card inside the margins and the parts inside the card; answers the height the dialog needs.
class DialogFrame final : public QWidget
{
public:
    DialogFrame(OvDialog *dialog, QColor fill, const QList<QPointer<QWidget>> &stackViews)
        : m_dialog(dialog)
        , m_card(new DialogCard(fill))
    {
        m_card->setParent(this);
        for (QWidget *part : {dialog->header(), static_cast<QWidget *>(dialog->scrollArea()), dialog->footer()}) {
            if (part) {
                part->setParent(m_card);
                // Changing the parent hides a widget, and heightFor() counts a hidden part as 0,
                // so it has to be shown again.
                part->show();
            }
        }
        for (const QPointer<QWidget> &view : stackViews) {
            if (!view)
                continue;
            view->setParent(m_card);
            // A size the caller set with resize() is kept; a view never resized, or with an empty
            // size, takes its size hint.
            if (view->size().isEmpty() || !view->testAttribute(Qt::WA_Resized))
                view->resize(view->sizeHint());
            view->show();
            // Raised in list order, so a later view lies above an earlier one and all of them
            // above the scroll area.
            view->raise();
        }
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // The scroll area keeps its content's size changes to itself; the card has to grow or shrink with them.
        for (QWidget *part : {dialog->header(), dialog->body(), dialog->footer()}) {
            if (part)
                part->installEventFilter(this);
        }
    }

    QRect cardGeometry() const { return m_card->geometry(); }

    bool hasHeightForWidth() const override { return true; }

    // With default margins and a width of 400, the card gets 400 - 52 = 348; content 200 high at
    // that width then gives 40 + 200 + 40 = 280.
    int heightForWidth(int width) const override
    {
        const QMarginsF margin = m_dialog->margin();
        return qCeil(margin.top() + margin.bottom() + cardHeightFor(cardWidthFor(width)));
    }

    QSize sizeHint() const override
    {
        const QMarginsF margin = m_dialog->margin();
        const int width = qCeil(m_dialog->cardWidth() + margin.left() + margin.right());
        return {width, heightForWidth(width)};
    }

    // Lets the frame be made smaller than its hint; relayout() then takes the shortage from the
    // body.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // updateGeometry() announces the new height hint to the parent's layout. relayout() is
        // still needed, since the frame may keep its size and then gets no resize event.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            relayout();
        }
        return QWidget::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        relayout();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        OvPaint::drawShadow(painter, m_card->geometry(), OvDialog::radius, OvDialog::elevation);
    }

private:
    // Header and footer are taken off the top and bottom, and the scroll area gets the rest. A
    // frame 600 high with default margins and no padding has a card of 520; a header of 40 and a
    // footer of 48 leave 432.
    void relayout()
    {
        const QMarginsF margin = m_dialog->margin();
        const QMarginsF padding = m_dialog->padding();
        const int cardWidth = cardWidthFor(width());
        // The height comes from the frame, not from the content. The minimum wins over the
        // margins: at a height of 100, 100 - 80 = 20 is raised to 50 and the card reaches into the
        // bottom margin.
        const int cardHeight
            = std::max(qRound(OvDialog::minHeight), static_cast<int>(height() - margin.top() - margin.bottom()));
        m_card->setGeometry((width() - cardWidth) / 2, qRound(margin.top()), cardWidth, cardHeight);

        const int inner = innerWidthFor(cardWidth);
        const int left = qRound(padding.left());
        int top = qRound(padding.top());
        int bottom = cardHeight - qRound(padding.bottom());
        if (QWidget *header = m_dialog->header()) {
            const int h = heightFor(header, inner);
            header->setGeometry(left, top, inner, h);
            top += h;
        }
        if (QWidget *footer = m_dialog->footer()) {
            const int h = heightFor(footer, inner);
            footer->setGeometry(left, bottom - h, inner, h);
            bottom -= h;
        }
        m_dialog->scrollArea()->setGeometry(left, top, inner, std::max(0, bottom - top));
    }

    // The wanted width gives way to the room between the margins, down to 0.
    int cardWidthFor(int width) const
    {
        const QMarginsF margin = m_dialog->margin();
        const qreal room = width - margin.left() - margin.right();
        return std::max(0, qRound(std::min(m_dialog->cardWidth(), room)));
    }

    int innerWidthFor(int cardWidth) const
    {
        const QMarginsF padding = m_dialog->padding();
        return std::max(0, qRound(cardWidth - padding.left() - padding.right()));
    }

    // Counts the body at its full height, not the scroll area's, so the card asks for enough room
    // to do without scrolling.
    qreal cardHeightFor(int cardWidth) const
    {
        const QMarginsF padding = m_dialog->padding();
        const int inner = innerWidthFor(cardWidth);
        const qreal content = padding.top() + padding.bottom() + heightFor(m_dialog->header(), inner)
            + heightFor(m_dialog->body(), inner) + heightFor(m_dialog->footer(), inner);
        return std::max(OvDialog::minHeight, content);
    }

    // Not owned. Reading the parts through it at each layout means a deleted header or footer
    // shows up as null.
    OvDialog *m_dialog;
    DialogCard *m_card;
};

} // namespace

OvDialog::OvDialog(QWidget *body, Options options, QWidget *parent)
    : OvStatelessView(parent)
    , m_body(body)
    , m_header(options.header)
    , m_footer(options.footer)
    , m_scroll(new QScrollArea(this))
    , m_padding(options.padding.value_or(QMarginsF()))
    , m_margin(options.margin.value_or(defaultMargin()))
    , m_width(options.width.value_or(defaultWidth))
{
    setObjectName(QStringLiteral("ovDialog"));
    m_scroll->setObjectName(QStringLiteral("ovDialogScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The body follows the scroll area's width, so a long text wraps and overflows downwards only.
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    if (m_body) {
        m_scroll->setWidget(m_body);
        // Has to follow setWidget(), which turns the background fill on; the card's colour would
        // be covered otherwise.
        m_body->setAutoFillBackground(false);
    }
    // The dialog owns the parts until a build moves them to the card, so they are deleted with it
    // even if it is never built.
    for (QWidget *part : {m_header.data(), m_footer.data()}) {
        if (part)
            part->setParent(this);
    }
    for (QWidget *view : std::as_const(options.stackViews)) {
        if (view) {
            view->setParent(this);
            m_stackViews.append(view);
        }
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRect OvDialog::cardGeometry() const
{
    // The cast gives null while no frame has been built. The card's position is relative to the
    // frame and so is mapped to this view.
    const auto *frame = dynamic_cast<const DialogFrame *>(content());
    if (!frame)
        return {};
    return QRect(frame->mapTo(this, frame->cardGeometry().topLeft()), frame->cardGeometry().size());
}

QWidget *OvDialog::onBuild()
{
    // The constructor takes the parts from the previous card. That card must still exist at this
    // point, because deleting it first would delete the parts with it.
    return new DialogFrame(this, colors().cardFF, m_stackViews);
}

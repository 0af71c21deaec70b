/*
 * Shows the open tabs as a fixed-size column of rows and turns taps and drops on it into calls on
 * the book's logic. A drag starts at a row's handle and carries the row's index; the drop target
 * on the whole pop-up takes it, turns the drop height into a gap between rows and asks the logic
 * to reorder. The list keeps no order of its own: a build watches the tabs, the selection and the
 * chapters, so each change comes back as new rows.
 */
#include "pages/editor_page/editor_tag_arrow_popup.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/logic/logic_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tag_logic.h"
#include "widgets/ov_drag/ov_drag_data.h"
#include "widgets/ov_drag/ov_drag_source.h"
#include "widgets/ov_drag/ov_drop_target.h"
#include "widgets/ov_drag/sort_utils.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// The pop-up's drop target accepts only drags of this kind, which the rows' own drag source sets.
const QString dragKind = QStringLiteral("editorTab");

// One row: the chapter's name (plain text, cut with an ellipsis) and the drag handle at the right. A press and
// release on the row (not a drag) is a tap.
class TagRow final : public QWidget
{
public:
    TagRow(const QString &name, QColor nameColor, QColor background, std::function<void()> onTap)
        : m_name(name)
        , m_nameColor(nameColor)
        , m_background(background)
        , m_onTap(std::move(onTap))
    {
        setFixedHeight(int(std::lround(EditorTagArrowPopup::rowHeight)));
        setCursor(Qt::PointingHandCursor);
    }

    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_background);
        const int handle = height();
        const QRect text(int(std::lround(OvFontUtils::autoScale(12))), 0, width() - handle - 12, height());
        p.setFont(OvFontUtils::px(14));
        p.setPen(m_nameColor);
        p.drawText(
            text, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(m_name, Qt::ElideRight, text.width()));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // The handle at the right starts drags, never taps.
        m_pressed = event->button() == Qt::LeftButton && event->position().x() < width() - height();
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A tap needs both halves on this row: a left press outside the handle and a left release
        // still within the row. The flag is cleared before the callback runs, since that callback
        // dismisses the pop-up holding this row.
        const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (tap && m_onTap)
            m_onTap();
    }

private:
    QString m_name;
    QColor m_nameColor;
    QColor m_background;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace

EditorTagArrowPopup::EditorTagArrowPopup(BookLogic *bookLogic, QWidget *parent)
    : OvStatelessView(parent)
    , m_bookLogic(bookLogic)
{
    setObjectName(QStringLiteral("editorTagArrowPopup"));
    new OvDropTarget(this, [](const OvDragData &data) { return data.kind == dragKind; });
    // The value is the index that buildItem put into the drag; only the height of the drop
    // matters, not its horizontal place.
    connect(OvDropTarget::of(this), &OvDropTarget::dropped, this,
        [this](const OvDragData &data, QPoint position) { dropAt(data.value.toInt(), position.y()); });
}

OvPopupView *EditorTagArrowPopup::show(const QWidget *context, QPoint position)
{
    BookLogic *logic = LogicUtils::find<BookLogic>();
    // Both checks come before the pop-up is made, so a refused call creates nothing.
    if (!logic || PopupUtils::isShowing())
        return nullptr;
    return PopupUtils::show(context, position, new EditorTagArrowPopup(logic));
}

int EditorTagArrowPopup::gapAt(int y) const
{
    const int count = m_bookLogic ? int(m_bookLogic->tagLogics().size()) : 0;
    // Adding 0.5 before rounding down moves the switch to the middle of a row. With rows of 38
    // below an inset of 3.8, the first switch is at 22.8: a drop at 20 gives gap 0 and one at 30
    // gives gap 1. Drops above or below the rows are held to the first or last gap.
    const int gap = int(std::floor((y - inset) / rowHeight + 0.5));
    return qBound(0, gap, count);
}

void EditorTagArrowPopup::dropAt(int from, int y)
{
    if (!m_bookLogic)
        return;
    // A tab closed while the row was dragged leaves fewer rows: the positions are clamped into what is left.
    const int count = int(m_bookLogic->tagLogics().size());
    if (count == 0)
        return;
    // With three tabs left, a dragged index of 4 becomes 2. The second argument is a gap counted
    // with the dragged row still in place, so it may equal the count: row 0 dropped below the last
    // of three passes 0 and 3.
    from = qBound(0, from, count - 1);
    m_bookLogic->sortTagViews(from, qBound(0, gapAt(y), count));
}

QWidget *EditorTagArrowPopup::onBuild()
{
    auto *column = new QWidget;
    const int count = m_bookLogic ? int(watch(m_bookLogic->tagLogics()).size()) : 0;
    // Watched only to have the rows rebuilt when the selection moves; buildItem reads the value
    // itself.
    if (m_bookLogic)
        watch(m_bookLogic->curTagLogic());
    // Three tabs give 3 * 38 + 7.6 = 121.6, rounded to 122; the width of 171 does not depend on
    // the tabs.
    column->setFixedSize(int(std::lround(popupWidth)), int(std::lround(heightFor(count))));
    auto *layout = new QVBoxLayout(column);
    const int vertical = int(std::lround(inset));
    layout->setContentsMargins(sideInset, vertical, sideInset, vertical);
    layout->setSpacing(0);
    for (int i = 0; i < count; ++i)
        layout->addWidget(buildItem(m_bookLogic->tagLogics().at(i), i));
    layout->addStretch(1);
    // The pop-up takes the column's size at each build, so it grows and shrinks with the number of
    // tabs.
    setFixedSize(column->size());
    return column;
}

QWidget *EditorTagArrowPopup::buildItem(TagLogic *tagLogic, int index)
{
    const OvBaseTheme theme = colors();
    const bool current = m_bookLogic->curTagLogic().value() == tagLogic;
    const Article article = watch(tagLogic->article());
    // The row may still be on screen when its tab or book is gone, so the callback holds guarded
    // pointers.
    const QPointer<BookLogic> logic = m_bookLogic;
    const QPointer<TagLogic> tag = tagLogic;
    auto *row = new TagRow(article.name, current ? theme.theme : theme.text33, theme.cardFF, [logic, tag] {
        // The list closes even when the tapped tab is already the current one; only a different
        // tab is opened.
        PopupUtils::dismiss();
        if (logic && tag && logic->curTagLogic().value() != tag)
            logic->openTabPage(tag->articleRow(), false);
    });
    row->setObjectName(QStringLiteral("editorTagRow_") + article.id);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addStretch(1);
    auto *handle = new QWidget(row);
    handle->setObjectName(QStringLiteral("editorTagHandle"));
    // A square as high as the row, matching the strip at the right end where TagRow refuses to
    // begin a tap.
    handle->setFixedSize(row->height(), row->height());
    handle->setCursor(Qt::OpenHandCursor);
    auto *handleLayout = new QHBoxLayout(handle);
    handleLayout->setContentsMargins(0, 0, 0, 0);
    const int icon = int(std::lround(OvFontUtils::autoScale(13)));
    handleLayout->addWidget(
        new OvSvg(QStringLiteral("assets/svgs/common_drag.svg"), theme.text99, icon, icon), 0, Qt::AlignCenter);
    rowLayout->addWidget(handle);
    // The drag carries the row's index at the moment it starts.
    auto *source = new OvDragSource(
        row,
        [index] {
            return OvDragData{dragKind, index};
        },
        handle);
    source->setProxyBuilder(&SortUtils::defaultProxyDecorator);
    return row;
}

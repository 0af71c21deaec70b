/*
 * Lays out one group as a centred name above a fixed-height card with the book grid, on top of an
 * area that fills the whole page. onBuild creates the widgets once and wires the group and book
 * lists to place(), which computes all positions by hand. It therefore runs after the build, on
 * each resize and whenever either observable changes. A tap beside the card closes the page, and a
 * book dropped there is looked up in the current list and moved out of the group.
 */
#include "pages/group_page/group_page.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"
#include "pages/home_page/grid_shelf.h"
#include "pages/home_page/shelf_drag_state.h"
#include "pages/home_page/shelf_drop.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_drag/ov_drop_target.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// The blurred area around the box: a tap closes the page, a book dropped on it leaves the group.
class GroupDropArea final : public QWidget
{
public:
    GroupDropArea(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("groupDropArea"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Remembers that the press began here, so a release alone cannot trigger the tap. A press
        // with another button clears the flag.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
        m_pressed = false;
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

// The rounded card the grid sits in.
class GroupBox final : public QWidget
{
public:
    explicit GroupBox(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("groupBox"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(OvThemeUtils::getColors(this).cardFF);
        painter.drawRoundedRect(QRectF(rect()), 20, 20);
    }
    // Accepting the press keeps a click on the card's free space from travelling up to the parent
    // widgets.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

GroupPage::GroupPage(Observable<Group> *group, QWidget *parent)
    : GroupPageLogic(group, parent)
{
    setObjectName(QStringLiteral("groupPage"));
}

void GroupPage::close()
{
    DialogUtils::close(this);
}

QWidget *GroupPage::onBuild()
{
    // Built once: the grid follows its list by itself, so a drag in progress survives a reload of the books.
    m_content = new QWidget;
    // Created before the name and the box under the same parent, so those two stack above it and
    // it receives only what lands beside them.
    m_dropArea = new GroupDropArea([this] { close(); }, m_content);
    auto *target = new OvDropTarget(
        m_dropArea, [](const OvDragData &data) { return data.kind == QLatin1String(ShelfDragState::dragKind); });
    connect(target, &OvDropTarget::dropped, this, [this](const OvDragData &data) {
        const QString id = data.value.toString();
        // The drag carries only an id, so the book is taken from the list as it is at the drop. An
        // id no longer in the list does nothing.
        for (const Book &book : books().value()) {
            if (book.id == id) {
                TaskUtils::fireAndForget(ShelfDrop::dropOutOfGroup(book), QStringLiteral("book out of its group"));
                return;
            }
        }
    });

    m_name = new OvText(group().value().name,
        {.fontSize = 24,
            .color = QColor(Qt::white),
            .fontWeight = 700,
            .maxLines = 1,
            .textAlign = Qt::AlignHCenter,
            .onTap = [this] { close(); }},
        m_content);
    m_name->setObjectName(QStringLiteral("groupName"));
    m_box = new GroupBox(m_content);
    m_grid = new GridShelf(&shelfItems(), gridScale, m_box);
    auto *layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_empty = new OvText(QStringLiteral("此分组暂无作品"),
        {.fontSize = 15, .color = colors().text99, .textAlign = Qt::AlignHCenter}, m_box);
    m_empty->setObjectName(QStringLiteral("groupEmpty"));
    // The label is raised above the grid, so it must let the mouse through to the grid underneath.
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);

    // A new name can change the height of the text, which shifts the box, so the layout is
    // computed again. With m_content as context the connection ends together with the widgets it
    // touches.
    connect(&group(), &ObservableBase::changed, m_content, [this] {
        m_name->setText(group().value().name);
        place();
    });
    connect(&books(), &ObservableBase::changed, m_content, [this] { place(); });
    place();
    return m_content;
}

void GroupPage::resizeEvent(QResizeEvent *event)
{
    GroupPageLogic::resizeEvent(event);
    place();
}

void GroupPage::place()
{
    // A resize can arrive before onBuild has created the widgets.
    if (!m_content)
        return;
    const QSize size = this->size();
    m_dropArea->setGeometry(QRect(QPoint(0, 0), size));
    const int boxWidth = int(size.width() * 0.8);
    const int nameHeight = m_name->heightForWidth(boxWidth);
    // The block is the name and the box with margins of 14, 14 and 30. For a name 32 high the
    // total is 590, so a page 800 high gives top 105, the name at 119 and the box at 165. On a
    // page lower than 590 top stays 0 and the block runs over the bottom edge.
    const int total = 14 + nameHeight + 14 + boxHeight + 30;
    const int top = std::max(0, (size.height() - total) / 2);
    // The name is only as wide as its text, up to the box width, so the space beside it still
    // belongs to the drop area.
    const int nameWidth = std::min(boxWidth, m_name->sizeHint().width());
    m_name->setGeometry((size.width() - nameWidth) / 2, top + 14, nameWidth, nameHeight);
    m_box->setGeometry((size.width() - boxWidth) / 2, top + 14 + nameHeight + 14, boxWidth, boxHeight);
    m_empty->setVisible(books().isEmpty());
    const QSize emptySize = m_empty->sizeHint();
    m_empty->setGeometry((boxWidth - emptySize.width()) / 2, (boxHeight - emptySize.height()) / 2, emptySize.width(),
        emptySize.height());
    m_empty->raise();
}

/*
 * Builds the desktop view of the recycle bin from three stacked parts: a header, a scrolling table
 * and a footer. The content of each comes from an OvObx whose builder watches the logic's list and
 * selection, so a change to either builds it anew. The widgets hold no state that changes: a click
 * goes to RecyclePageLogic, the logic alters its lists, and the new widgets show the outcome.
 * Click handlers hold the logic through a QPointer, because they run long after the builder has
 * returned.
 */
#include "pages/recycle_page/recycle_page_desktop.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helper/article_helper.h"
#include "core/helper/helper_support.h"
#include "core/helper/recycle_helper.h"
#include "core/logic/logic_utils.h"
#include "core/utils/time_utils.h"
#include "pages/recycle_page/recycle_page_logic.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

constexpr quint32 greyCell = 0xFF808080;
constexpr quint32 dangerPill = 0xFFFF5555;

// A square box with a tick, shown at 0.8 of 18 px; a click calls the handler.
class RecycleCheckBox final : public QWidget
{
public:
    // The checked state is fixed for the widget's life. A click leaves m_checked alone and calls
    // onTap, which changes the selection; the rebuild that follows creates a new box with the new
    // state.
    RecycleCheckBox(bool checked, QColor color, QColor border, std::function<void()> onTap)
        : m_checked(checked)
        , m_color(color)
        , m_border(border)
        , m_onTap(std::move(onTap))
    {
        setFixedSize(RecyclePageDesktop::checkCell, RecyclePageDesktop::rowHeight);
        setCursor(Qt::PointingHandCursor);
    }

    bool isChecked() const { return m_checked; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The side is 14.4 px, so in an 80 by 46 cell the box starts at x = (80 - 14.4) / 2 = 32.8
        // and y = (46 - 14.4) / 2 = 15.8.
        const qreal side = 18 * 0.8;
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        if (m_checked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_color);
            painter.drawRoundedRect(box, 2, 2);
            painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tick[] = {box.topLeft() + QPointF(side * 0.22, side * 0.52),
                box.topLeft() + QPointF(side * 0.43, side * 0.72), box.topLeft() + QPointF(side * 0.78, side * 0.3)};
            painter.drawPolyline(tick, 3);
        } else {
            painter.setPen(QPen(m_border, 1));
            painter.setBrush(Qt::NoBrush);
            // A 1 px pen straddles its path, so the half pixel inset keeps the outline within the
            // same square that the checked state fills.
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
    }
    // The press is accepted so that the release comes to this widget and the press does not travel
    // up to the RecycleRow around it, where a right press would open the menu.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    bool m_checked;
    QColor m_color;
    QColor m_border;
    std::function<void()> m_onTap;
};

// One row of the table: a click selects it alone, a right-click selects it alone and opens its menu.
class RecycleRow final : public QWidget
{
public:
    // Both handlers must be set: unlike the box above, the row calls them without a test, and
    // calling an empty std::function throws.
    RecycleRow(std::function<void()> onClick, std::function<void(QPoint)> onMenu, QColor line)
        : m_onClick(std::move(onClick))
        , m_onMenu(std::move(onMenu))
        , m_line(line)
    {
        setFixedHeight(RecyclePageDesktop::rowHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), m_line);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() == Qt::RightButton) {
            m_onMenu(event->globalPosition().toPoint());
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
    std::function<void(QPoint)> m_onMenu;
    QColor m_line;
};

// Makes a text cell, on one line unless maxLines says otherwise. The Ignored width policy takes
// the text's length out of the layout, so the column weights decide the width and a long name in
// one row can't push its columns out of line with the header.
OvText *cell(const QString &text, qreal size, QColor color, int weight = 400, int maxLines = 1)
{
    OvTextOptions options;
    options.fontSize = size;
    options.color = color;
    options.fontWeight = weight;
    options.maxLines = maxLines;
    auto *label = new OvText(text, options);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The column weights of the table, shared by the header and the rows.
constexpr int columnWeights[] = {35, 25, 12, 12, 12, 20, 6};

// Puts the cells side by side with the shared weights, which lines the rows up with the header. A
// cell's index selects its weight, so there can be at most seven cells. The weights add up to 122:
// of 1220 px to share, the first column gets about 350 and the last about 60.
void addColumns(QHBoxLayout *layout, const QList<QWidget *> &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i)
        layout->addWidget(cells.at(i), columnWeights[i], Qt::AlignVCenter);
    layout->addSpacing(16);
}

QWidget *pill(const QString &text, QColor color, std::function<void()> onTap, const QString &name)
{
    OvTextOptions options;
    options.fontSize = 12;
    options.fontWeight = 300;
    options.color = QColor(Qt::white);
    options.backgroundColor = color;
    options.width = 100;
    options.boxHeight = 30;
    options.borderRadius = 15;
    options.alignment = Qt::AlignCenter;
    options.textAlign = Qt::AlignCenter;
    options.onTap = std::move(onTap);
    auto *button = new OvText(text, options);
    button->setObjectName(name);
    return button;
}

} // namespace

// The logic starts its first load in its own constructor, so the list may still be empty when the
// page is first built; the watching parts redraw once the rows arrive.
RecyclePageDesktop::RecyclePageDesktop(QWidget *parent)
    : OvStatefulView(parent)
    , m_logic(LogicUtils::putByType(new RecyclePageLogic, this))
{
    setObjectName(QStringLiteral("recyclePage"));
}

QWidget *RecyclePageDesktop::onBuild()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colors().cardFF);
    page->setPalette(palette);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildBody(), 1);
    column->addWidget(buildFooter());
    return page;
}

QWidget *RecyclePageDesktop::buildHeader()
{
    QPointer<RecyclePageLogic> logic(m_logic);
    return new OvObx([logic](OvObx &obx) -> QWidget * {
        const OvBaseTheme c = obx.colors();
        // The list is watched although its rows aren't used here: isCheckedAll compares the sizes
        // of both lists, so the box must be redrawn when either changes.
        obx.watch(logic->list());
        obx.watch(logic->selection());
        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("recycleHeader"));
        header->setFixedHeight(rowHeight);
        auto *layout = new QHBoxLayout(header);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *all = new RecycleCheckBox(logic->isCheckedAll(), c.theme, c.checkBorder, [logic] {
            if (logic)
                logic->toggleCheckAll();
        });
        all->setObjectName(QStringLiteral("recycleCheckAll"));
        layout->addWidget(all);
        QList<QWidget *> titles;
        // Seven titles for seven weights; the empty last one keeps the place of the preview
        // column.
        for (const char *title : {"文章名称", "删除时间", "剩余", "类型", "字数", "原作品名", ""})
            titles << cell(QString::fromUtf8(title), 14, c.text33, 700);
        addColumns(layout, titles);
        return header;
    });
}

QWidget *RecyclePageDesktop::buildBody()
{
    QPointer<RecyclePageLogic> logic(m_logic);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("recycleList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Stretches the content to the viewport, without which the stretches below would have no spare
    // height to centre the empty text or hold the rows at the top.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    scroll->setWidget(new OvObx([logic](OvObx &obx) -> QWidget * {
        const OvBaseTheme c = obx.colors();
        const QList<Recycle> &rows = obx.watch(logic->list());
        // The value is used indirectly, through isChecked for each row; without this watch the
        // boxes would keep their old state after a click.
        obx.watch(logic->selection());
        auto *body = new QWidget;
        body->setAutoFillBackground(true);
        QPalette bodyPalette = body->palette();
        bodyPalette.setColor(QPalette::Window, c.cardFF);
        body->setPalette(bodyPalette);
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // A thin line above the list.
        auto *rule = new QWidget;
        rule->setFixedHeight(1);
        rule->setAutoFillBackground(true);
        QPalette palette = rule->palette();
        palette.setColor(QPalette::Window, c.dividerE8);
        rule->setPalette(palette);
        column->addWidget(rule);
        if (rows.isEmpty()) {
            OvText *empty = cell(QStringLiteral("暂无内容"), 14, c.text99);
            empty->setObjectName(QStringLiteral("recycleEmpty"));
            column->addStretch(1);
            column->addWidget(empty, 0, Qt::AlignHCenter);
            column->addStretch(1);
            return body;
        }
        const bool onlyText = HelperSupport::isOnlyTextMode();
        const QColor grey = QColor::fromRgba(greyCell);
        for (const Recycle &row : rows) {
            // row is copied into the handlers, since the reference points into the logic's list,
            // which a reload replaces.
            auto *line = new RecycleRow(
                [logic, row] {
                    if (logic)
                        logic->checkOnlyRecycle(row);
                },
                [logic, row, body](QPoint global) {
                    if (!logic)
                        return;
                    logic->checkOnlyRecycle(row);
                    logic->showItemPopup(body, body->mapFromGlobal(global), row);
                },
                c.dividerE8);
            line->setObjectName(QStringLiteral("recycleRow_") + row.id);
            auto *layout = new QHBoxLayout(line);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            // The box toggles just its own row and keeps the others selected, whereas a click
            // handled by the row itself replaces the selection.
            auto *box = new RecycleCheckBox(logic->isChecked(row), c.theme, c.checkBorder, [logic, row] {
                if (logic)
                    logic->checkRecycle(row);
            });
            box->setObjectName(QStringLiteral("recycleCheck"));
            layout->addWidget(box);
            OvTextOptions previewOptions;
            previewOptions.fontSize = 13;
            previewOptions.color = c.theme;
            previewOptions.onTap = [logic, row] {
                if (logic)
                    logic->showPreviewDialog(row);
            };
            auto *preview = new OvText(QStringLiteral("预览"), previewOptions);
            preview->setObjectName(QStringLiteral("recyclePreview"));
            OvText *days = cell(QString::number(RecycleHelper::getSurplusDays(row)) + QStringLiteral("天"), 13, grey);
            days->setObjectName(QStringLiteral("recycleDays"));
            addColumns(layout,
                {cell(row.name, 13.5, c.text33), cell(TimeUtils::getFriendlyTime(row.createTime), 13, grey), days,
                    cell(ArticleHelper::getTypeStr(row.type), 13, grey),
                    cell(QString::number(row.getWordsNumBySetting(onlyText)), 13, grey),
                    cell(QStringLiteral("《") + row.bookName + QStringLiteral("》"), 13, grey, 400, 2), preview});
            column->addWidget(line);
        }
        column->addStretch(1);
        return body;
    }));
    return scroll;
}

// Shows how much is selected and offers the two actions on it. With 2 of 5 rows selected the count
// reads 2 / 5 and both buttons carry a 2. The buttons stay usable at 0; the logic then answers
// with a toast instead of a dialog.
QWidget *RecyclePageDesktop::buildFooter()
{
    QPointer<RecyclePageLogic> logic(m_logic);
    return new OvObx([logic](OvObx &obx) -> QWidget * {
        const OvBaseTheme c = obx.colors();
        const qsizetype listed = obx.watch(logic->list()).size();
        const qsizetype chosen = obx.watch(logic->selection()).size();
        auto *footer = new QWidget;
        footer->setFixedHeight(60);
        auto *layout = new QHBoxLayout(footer);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->setSpacing(16);
        layout->addStretch(1);
        OvText *count
            = cell(QStringLiteral("已选 ") + QString::number(chosen) + QStringLiteral(" / ") + QString::number(listed),
                13, c.text33, 700);
        count->setObjectName(QStringLiteral("recycleCount"));
        // Undoes the Ignored width from cell: here the leading stretch takes the spare width, and
        // a label with an ignored size hint would be left without room for its text.
        count->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        layout->addWidget(count, 0, Qt::AlignVCenter);
        layout->addWidget(pill(
            QStringLiteral("恢复") + QString::number(chosen) + QStringLiteral("项"), c.theme,
            [logic] {
                if (logic)
                    logic->showRecoveryDialog();
            },
            QStringLiteral("recycleRestore")));
        layout->addWidget(pill(
            QStringLiteral("彻底删除") + QString::number(chosen) + QStringLiteral("项"), QColor::fromRgba(dangerPill),
            [logic] {
                if (logic)
                    logic->showDeleteDialog();
            },
            QStringLiteral("recycleDelete")));
        return footer;
    });
}

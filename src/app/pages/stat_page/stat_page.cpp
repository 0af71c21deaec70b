/*
 * Shows the word statistics in a centred dialog: three charts in a scrolling column, drawn from
 * the figures that StatPageLogic holds. The page itself keeps no figures. Its builders watch the
 * logic's two observables, the loaded bean for the charts and the chosen range for the title links
 * and the check marks. A tap on a range link opens the list, the chosen row calls chooseDays on
 * the logic, and the new bean then brings new charts. Callbacks and builders that can run after
 * the call that made them reach the page and the logic through QPointer.
 */
#include "pages/stat_page/stat_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"
#include "pages/stat_page/stat_page_logic.h"
#include "widgets/ov_chart/ov_bar_chart.h"
#include "widgets/ov_chart/ov_line_chart.h"
#include "widgets/ov_chart/ov_pie_chart.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_title_bar_desktop.h"
#include "widgets/ov_dialog/ov_list_dialog.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_check_box.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// Opaque blue in AARRGGBB order; it is read with fromRgba, which keeps the alpha byte.
constexpr quint32 linkColor = 0xFF4481FC;

// Gives a plain widget a solid ground. Both halves are needed: the palette names the colour, and
// without autoFillBackground Qt would not fill a plain child widget with it. The palette is
// copied, changed and set back, so its other roles stay as they were.
void paintBackground(QWidget *widget, QColor color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace

// The logic is a child of the page and dies with it. Its constructor already starts the first
// load, so the page can be built before any figures have arrived.
StatPage::StatPage(QWidget *parent)
    : OvStatefulView(parent)
    , m_logic(new StatPageLogic(this))
{
    setObjectName(QStringLiteral("statPage"));
}

StatPage *StatPage::start()
{
    auto *page = new StatPage;
    // As high as boxHeight where the window has room for it, else the room there is: the page scrolls its charts
    // itself, and the dialog's body does not scroll around it too.
    page->setMaximumHeight(boxHeight);
    OvDialog::Options options;
    options.width = dialogWidth;
    // Only the bottom is padded, by the dialog's corner radius, so the page's rectangular ground
    // ends above the rounded corners.
    options.padding = QMarginsF(0, 0, 0, OvDialog::radius);
    options.header = new OvDialogTitleBarDesktop(QStringLiteral("字数统计"));
    // The dialog's task is not awaited, so the page is returned while the dialog is still open.
    // The pointer is only good for as long as the dialog keeps the page.
    TaskUtils::fireAndForget(
        DialogUtils::showCenterDialog(new OvDialog(page, options)), QStringLiteral("statistics dialog"));
    return page;
}

// A fixed preference that does not depend on the charts, so the wanted size stays the same before
// and after a load.
QSize StatPage::sizeHint() const
{
    return {dialogWidth, boxHeight};
}

// Keeps the order of the input, which is the order the chart receives; an empty list gives an
// empty list.
QList<OvSpot> StatPage::toSpots(const QList<StatSpot> &spots)
{
    QList<OvSpot> out;
    out.reserve(spots.size());
    for (const StatSpot &spot : spots)
        out << OvSpot{spot.label, spot.value};
    return out;
}

void StatPage::showDaysSelectDialog()
{
    // The rows hold the logic weakly because the list is a dialog of its own and may still be
    // there when the page is gone.
    QPointer<StatPageLogic> logic(m_logic);
    auto *dialog = new OvListDialog<Days>(QStringLiteral("选择时间段"), {Days::day7, Days::day30, Days::day100},
        [logic](OvListDialog<Days> *list, const Days &days) -> QWidget * {
            return new OvObx([logic, list, days](OvObx &obx) -> QWidget * {
                // Each row watches the range by itself, so the check mark moves with the value.
                // Once the logic is gone the left side is false and the row is simply unchecked.
                const bool checked = logic && obx.watch(logic->days()) == days;
                OvItemOptions options;
                options.isLarge = true;
                options.child = new OvItemCheckBox(checked);
                // The range is set before the list closes. chooseDays does not wait for its query,
                // so the list closes without waiting for the figures. Tapping the range already
                // chosen loads it again.
                options.onTap = [logic, list, days] {
                    if (logic)
                        logic->chooseDays(days);
                    list->close();
                };
                auto *item = new OvItem(daysText(days), options);
                item->setObjectName(QStringLiteral("statDays_") + QString::number(dayCount(days)));
                return item;
            });
        });
    TaskUtils::fireAndForget(dialog->show(), QStringLiteral("statistics range list"));
}

// Both ranged cards call this and watch the same observable, so a range picked through one link
// changes the text of both.
QWidget *StatPage::buildChartTitle(const QString &title)
{
    QPointer<StatPage> self(this);
    return new OvObx([self, title](OvObx &obx) -> QWidget * {
        const OvBaseTheme c = obx.colors();
        const Days days = obx.watch(self->m_logic->days());
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(14, 10, 10, 10);
        OvTextOptions titleOptions;
        titleOptions.fontSize = 15;
        titleOptions.fontWeight = 700;
        titleOptions.color = c.text33;
        // The stretch of 1 gives the title all the spare width and thereby pushes the link to the
        // right edge.
        layout->addWidget(new OvText(title, titleOptions), 1);
        OvTextOptions linkOptions;
        linkOptions.fontSize = 14;
        linkOptions.color = QColor::fromRgba(linkColor);
        linkOptions.onTap = [self] {
            if (self)
                self->showDaysSelectDialog();
        };
        auto *link = new OvText(daysText(days) + QStringLiteral(" >"), linkOptions);
        link->setObjectName(QStringLiteral("statRangeLink"));
        layout->addWidget(link);
        return row;
    });
}

// Puts a title over the given chart and hands the chart to the card's layout, which makes it a
// child of the card. withRange picks the watching title with its link; otherwise the title is a
// fixed text and 20 px are added under the chart.
QWidget *StatPage::buildCard(const QString &title, QWidget *chart, bool withRange)
{
    auto *card = new QWidget;
    paintBackground(card, colors().cardFF);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (withRange) {
        column->addWidget(buildChartTitle(title));
    } else {
        OvTextOptions options;
        options.fontSize = 15;
        options.fontWeight = 700;
        options.color = colors().text33;
        options.margin = QMargins(14, 10, 14, 10);
        column->addWidget(new OvText(title, options));
    }
    column->addWidget(chart);
    if (!withRange)
        column->addSpacing(20);
    return card;
}

QWidget *StatPage::onBuild()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("statScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width. Without it the body would keep a size of its
    // own, and with the horizontal bar switched off anything wider would be cut off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's ground runs under the scroll bar too.
    paintBackground(scroll, colors().pageF7);
    paintBackground(scroll->viewport(), colors().pageF7);
    QPointer<StatPage> self(this);
    scroll->setWidget(new OvObx([self](OvObx &obx) -> QWidget * {
        // toSpots copies labels and values out of the bean, so the charts keep no reference to it
        // after this builder returns.
        const StatBean &bean = obx.watch(self->m_logic->statBean());
        auto *body = new QWidget;
        paintBackground(body, obx.colors().pageF7);
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(15, 15, 15, 0);
        column->setSpacing(15);
        auto *line = new OvLineChart(toSpots(bean.totalSpots));
        line->setObjectName(QStringLiteral("statTotalChart"));
        auto *bar = new OvBarChart(toSpots(bean.inputSpots));
        bar->setObjectName(QStringLiteral("statInputChart"));
        auto *pie = new OvPieChart(toSpots(bean.bookSpots));
        pie->setObjectName(QStringLiteral("statBookChart"));
        column->addWidget(self->buildCard(QStringLiteral("累计字数"), line, true));
        column->addWidget(self->buildCard(QStringLiteral("输入字数"), bar, true));
        // The pie comes from the same bean as the other two and changes with the range as well; it
        // only has no link of its own.
        column->addWidget(self->buildCard(QStringLiteral("字数分布"), pie, false));
        column->addSpacing(40);
        return body;
    }));
    return scroll;
}

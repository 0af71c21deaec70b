#pragma once

#include <QList>

#include "core/database/stat/stat_bean.h"
#include "widgets/ov_chart/ov_spot.h"
#include "widgets/ov_view/ov_stateful_view.h"

class StatPageLogic;

// The statistics dialog "字数统计": the accumulated words per day (line), the words typed per day (bar) and the
// words of each book (pie), over the last 7, 30 or 100 days.
class StatPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatPage)

public:
    static constexpr int dialogWidth = 900;
    static constexpr int boxHeight = 560;

    explicit StatPage(QWidget *parent = nullptr);

    // Opens the dialog; returns at once.
    static StatPage *start();

    StatPageLogic *logic() const { return m_logic; }
    // The range list: a tap chooses a range, reloads and closes the list.
    void showDaysSelectDialog();

    static QList<OvSpot> toSpots(const QList<StatSpot> &spots);

    QSize sizeHint() const override;

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildChartTitle(const QString &title);
    QWidget *buildCard(const QString &title, QWidget *chart, bool withRange);

    StatPageLogic *m_logic;
};

#pragma once

#include "widgets/ov_view/ov_stateful_view.h"

class RecyclePageLogic;

// The recycle bin as a page of the main window: a table of the rows with their deletion time, days left, type,
// words and former book, and a footer to restore or delete the selection. It makes its logic and registers it by
// type for as long as the page lives.
class RecyclePageDesktop final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecyclePageDesktop)

public:
    static constexpr int rowHeight = 46;
    static constexpr int checkCell = 80;

    explicit RecyclePageDesktop(QWidget *parent = nullptr);

    RecyclePageLogic *logic() const { return m_logic; }

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildFooter();

    RecyclePageLogic *m_logic;
};

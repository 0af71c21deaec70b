#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

class MainPageLogic;

// The main window's own header on titleBarBg: the status strip, then the logos, the title of the page shown, the
// page's pill, the sync button and the actions "搜索", "外观", "设置" and, while an update is known, "升级".
// The whole header moves the window when dragged and maximises or restores it on a double click; logos and title
// let the pointer through to it.
class MainPageHeader final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainPageHeader)

public:
    static constexpr int rowHeight = 36;

    explicit MainPageHeader(MainPageLogic *logic, QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildRow();

    QPointer<MainPageLogic> m_logic;
};

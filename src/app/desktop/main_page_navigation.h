#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

class MainPageLogic;

// The navigation column of the main window: rows for "首页", "发现" and "回收站", and at the bottom the user
// row, which opens the user page while someone is signed in and the sign-in otherwise.
class MainPageNavigation final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainPageNavigation)

public:
    static constexpr int columnWidth = 180;
    static constexpr int rowHeight = 44;
    static constexpr int userRowHeight = 50;
    // The background of the highlighted row: the main colour at this opacity.
    static constexpr qreal highlightOpacity = 0.16;

    explicit MainPageNavigation(MainPageLogic *logic, QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildItem(int index, const QString &title, const QString &icon1, const QString &icon2);
    QWidget *buildUserItem();

    QPointer<MainPageLogic> m_logic;
};

#pragma once

#include <functional>

#include "widgets/ov_view/ov_stateless_view.h"

// The "取消" row at the foot of bottom sheets: 46 high, 14 px bold in text33, hoverF4 while pressed.
class OvDialogCancel final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDialogCancel)

public:
    static constexpr int rowHeight = 46;

    explicit OvDialogCancel(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override;

private:
    std::function<void()> m_onTap;
};

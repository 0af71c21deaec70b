#pragma once

#include "widgets/ov_view/ov_stateless_view.h"

class OvSwitch;

// The shelf settings sheet: the title "书架设置", a switch row for each of the three cover settings (shadow,
// tag ribbon, ribbon in the theme colour) and "取消". Only the switches react. While the shelf shows the
// classic mode the shadow switch is refused with a toast and nothing is stored. Redraws whenever one of the
// three settings changes. Shown with DialogUtils::showBottomDialog.
class ShelfSettingDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShelfSettingDialog)

public:
    static constexpr int topSpace = 22;
    static constexpr int rowInset = 6;
    static constexpr int cancelSpace = 20;

    explicit ShelfSettingDialog(QWidget *parent = nullptr);

    // Opens the sheet over the root navigator.
    static void show();

    // The switch of a row, by its text ("显示封面阴影", "显示作品标签", "标签跟随主题"); null before the first build.
    OvSwitch *switchOf(const QString &rowText) const;

protected:
    QWidget *onBuild() override;
};

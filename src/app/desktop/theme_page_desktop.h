#pragma once

#include <qcoro/qcorotask.h>

#include "widgets/ov_theme/ov_base_theme.h"
#include "widgets/ov_view/ov_stateless_view.h"

class QCheckBox;

// The dialog "外观": the theme mode (follow the system, light, dark) and the 32 light presets. Both apply at once
// and are stored. The mode boxes always show the stored mode, so a change that could not be stored leaves
// them as they were.
class ThemePageDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThemePageDesktop)

public:
    static constexpr qreal dialogWidth = 700;
    static constexpr int gridColumns = 8;
    static constexpr int cellHeight = 76;

    explicit ThemePageDesktop(QWidget *parent = nullptr);

    // Shows a new dialog, centred, closed by its close icon or a press beside it; completes when it closes.
    static QCoro::Task<> show();

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildModeRow();
    QWidget *buildPresetRow();
    QWidget *buildItem(const OvLightTheme &preset);
    void syncBoxes();

    QList<QCheckBox *> m_boxes;
};

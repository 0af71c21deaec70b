#pragma once

#include "widgets/ov_theme/ov_base_theme.h"
#include "widgets/ov_view/ov_stateless_view.h"

class OvRoute;

// "主题色": every light preset as a swatch with its name, four to a row; a tap shows and stores the preset, leaving
// the dark colours for the light ones if they are showing. No cell is marked as the current one.
class ThemePage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThemePage)

public:
    static constexpr int columns = 4;
    static constexpr int cellHeight = 92;
    static constexpr int swatchHeight = 60;

    explicit ThemePage(QWidget *parent = nullptr);

    static OvRoute *start();

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildItem(const OvLightTheme &preset);
};

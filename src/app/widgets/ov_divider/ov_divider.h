#pragma once

#include <optional>

#include <QColor>
#include <QMargins>

#include "widgets/ov_view/ov_stateless_view.h"

struct OvDividerOptions
{
    std::optional<qreal> width;
    std::optional<qreal> height;
    std::optional<QColor> color;
    QMargins margin;
};

// A plain line: a box of the width and height (either may be absent and then follows the layout) filled with
// the colour, borderF4 of the theme unless given, with the margin outside. Fractional heights (0.5) are drawn
// antialiased.
class OvDivider final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDivider)

public:
    explicit OvDivider(OvDividerOptions options = {}, QWidget *parent = nullptr);

    QColor lineColor() const;

protected:
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    OvDividerOptions m_options;
};

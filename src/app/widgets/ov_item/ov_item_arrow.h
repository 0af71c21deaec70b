#pragma once

#include <functional>

#include "widgets/ov_view/ov_stateless_view.h"

struct OvItemArrowOptions
{
    QString text;
    bool showArrow = true;
    bool isLink = false;
    bool isBold = false;
    QString btnText;
    std::function<void()> onTapBtn;
};

// The right-hand part of a row that shows a value: the text (link-coloured, or bold), a small pill button and
// a chevron, or a 10-wide gap instead of the chevron.
class OvItemArrow final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvItemArrow)

public:
    explicit OvItemArrow(OvItemArrowOptions options = {}, QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override;

private:
    OvItemArrowOptions m_options;
};

#pragma once

#include "widgets/ov_view/ov_stateless_view.h"

// The round check mark of choice rows, right-aligned 5 from the right in a flexible cell (weight 99). It takes no
// taps: the row does the choosing.
class OvItemCheckBox final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvItemCheckBox)

public:
    static constexpr int flex = 99;

    explicit OvItemCheckBox(bool checked, QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }

    // The 17 by 17 mark alone: filled with the main colour and a white tick when checked, a ring otherwise.
    static QWidget *buildRadio(bool checked);

protected:
    QWidget *onBuild() override;

private:
    bool m_checked;
};

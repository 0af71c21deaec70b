#pragma once

#include "widgets/ov_view/ov_stateless_view.h"

// A full-width empty box of the status-bar height (24 px on the desktop).
class OvStatusBar final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvStatusBar)

public:
    explicit OvStatusBar(QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override { return nullptr; }
};

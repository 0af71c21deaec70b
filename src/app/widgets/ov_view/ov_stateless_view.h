#pragma once

#include "widgets/ov_view/ov_view_base.h"

// The base of views without a lifecycle of their own: a subclass implements onBuild.
class OvStatelessView : public OvViewBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvStatelessView)

public:
    explicit OvStatelessView(QWidget *parent = nullptr);

protected:
    // Returns the content, parentless or parented to this view; null for a view that paints itself.
    virtual QWidget *onBuild() = 0;

private:
    QWidget *buildContent() final { return onBuild(); }
};

#pragma once

#include "widgets/ov_view/ov_view_base.h"

// The base of views that act when they appear, when what they depend on changes and when they go away.
// Order for one appearance: onInit, didChangeDependencies, builds (each may be followed by further
// didChangeDependencies when the colour set changes), and onDispose once when the view is taken away.
class OvStatefulView : public OvViewBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvStatefulView)

public:
    explicit OvStatefulView(QWidget *parent = nullptr);

protected:
    virtual QWidget *onBuild() = 0;
    // Once, before the first build.
    virtual void onInit() { }
    // After onInit, and when the colour set this view read changes.
    virtual void didChangeDependencies() { }
    // Once, when the view's route closes or a rebuild of a view above replaces it.
    virtual void onDispose() { }

private:
    QWidget *buildContent() final { return onBuild(); }
    void beforeFirstBuild() final;
    void dependenciesChanged() final { didChangeDependencies(); }
    void disposeHook() final { onDispose(); }
};

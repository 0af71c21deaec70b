#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

// The rounded card of a bottom sheet: the view on cardFF of the colours in force, corners of radius 15, a shadow
// of the given elevation above it and, when asked, the navigation-bar padding at the bottom. Rebuilt when the
// orientation or the colours change; the view itself stays the same object, so its state survives.
class OvSheetFrame final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvSheetFrame)

public:
    OvSheetFrame(QWidget *view, qreal elevation, bool navBarPadding, QWidget *parent = nullptr);

    QWidget *view() const { return m_view; }

protected:
    QWidget *onBuild() override;

private:
    QPointer<QWidget> m_view;
    qreal m_elevation = 0;
    bool m_navBarPadding = false;
};

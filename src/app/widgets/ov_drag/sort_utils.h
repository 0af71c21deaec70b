#pragma once

#include <QRgb>

class QWidget;

// Shared looks of reorderable lists (the sort page, the editor's tab list).
class SortUtils final
{
public:
    static constexpr qreal proxyElevation = 3;
    static constexpr QRgb proxyShadowColor = 0x60000000;
    static constexpr int proxyAnimationMs = 200;

    // How a row being dragged looks: a picture of the row raised on a surface whose shadow grows to
    // proxyElevation over proxyAnimationMs. Made for OvDragSource::setProxyBuilder; the shadow lies in the
    // proxy's contents margins, so the row itself stays under the grab point. Owned by whoever takes it.
    static QWidget *defaultProxyDecorator(QWidget *row);

private:
    SortUtils() = delete;
};

#pragma once

#include <QSizeF>

#include "core/utils/observable.h"

// The logical size of the main window, kept by the window layer.
class ScreenUtils final
{
public:
    static Observable<QSizeF> &size();
    static QSizeF getScreenSize() { return size().value(); }
    static qreal getWidth() { return size().value().width(); }
    static qreal getHeight() { return size().value().height(); }

private:
    ScreenUtils() = delete;
};

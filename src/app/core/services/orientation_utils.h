#pragma once

#include <QSizeF>
#include <QString>

#include "core/utils/observable.h"

enum class Orientation
{
    portrait,
    landscape,
};

// Which orientations the window may take.
enum class AllowedOrientations
{
    any,
    portraitUp,
    landscapeBoth,
};

// The window's orientation: landscape while it is wider than high. A desktop window is never turned, so the
// requested restriction is only remembered.
class OrientationUtils final
{
public:
    static Observable<Orientation> &orientation();
    // Sets the orientation from a window size.
    static void updateFromSize(QSizeF size);

    // Applies the stored "orientationMode": "portrait", "landscape" or "system"; any other text changes nothing.
    static void setOrientationMode();
    static void applyOrientationMode(const QString &mode);
    static AllowedOrientations allowed();

private:
    OrientationUtils() = delete;
};

/*
 * Keeps the current orientation, derived from the window size, apart from the allowed
 * orientations, derived from the setting; neither affects the other. Both live in function-local
 * statics and start as portrait and any.
 */
#include "core/services/orientation_utils.h"

#include "core/setting/setting_utils.h"

namespace {

AllowedOrientations &allowedSlot()
{
    static AllowedOrientations allowed = AllowedOrientations::any;
    return allowed;
}

} // namespace

Observable<Orientation> &OrientationUtils::orientation()
{
    static Observable<Orientation> value(Orientation::portrait);
    return value;
}

void OrientationUtils::updateFromSize(QSizeF size)
{
    // A square window, such as 800 by 800, counts as portrait.
    orientation().set(size.width() > size.height() ? Orientation::landscape : Orientation::portrait);
}

void OrientationUtils::setOrientationMode()
{
    applyOrientationMode(SettingUtils::orientationMode().getValue());
}

void OrientationUtils::applyOrientationMode(const QString &mode)
{
    if (mode == QLatin1String("portrait"))
        allowedSlot() = AllowedOrientations::portraitUp;
    else if (mode == QLatin1String("landscape"))
        allowedSlot() = AllowedOrientations::landscapeBoth;
    else if (mode == QLatin1String("system"))
        allowedSlot() = AllowedOrientations::any;
}

AllowedOrientations OrientationUtils::allowed()
{
    return allowedSlot();
}

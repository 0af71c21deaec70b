/*
 * Holds one process-wide observable window size, created on first use.
 */
#include "core/services/screen_utils.h"

Observable<QSizeF> &ScreenUtils::size()
{
    static Observable<QSizeF> value;
    return value;
}

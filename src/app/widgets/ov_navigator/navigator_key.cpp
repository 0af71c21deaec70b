/*
 * Passes the parent on, which then owns the key.
 */
#include "widgets/ov_navigator/navigator_key.h"

NavigatorKey::NavigatorKey(QObject *parent)
    : QObject(parent)
{ }

/*
 * Hands out one shared notifier, built on first use.
 */
#include "core/helper/recycle_notifier.h"

RecycleNotifier::RecycleNotifier(QObject *parent)
    : QObject(parent)
{ }

RecycleNotifier &RecycleNotifier::instance()
{
    static RecycleNotifier s_notifier;
    return s_notifier;
}

/*
 * Hands out one shared notifier, built when instance() is first called.
 */
#include "core/helper/history_notifier.h"

HistoryNotifier::HistoryNotifier(QObject *parent)
    : QObject(parent)
{ }

HistoryNotifier &HistoryNotifier::instance()
{
    static HistoryNotifier s_notifier;
    return s_notifier;
}

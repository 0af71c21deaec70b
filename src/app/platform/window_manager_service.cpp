/*
 * Hands the parent to QObject, which deletes the manager with it.
 */
#include "platform/window_manager_service.h"

WindowManagerService::WindowManagerService(QObject *parent)
    : QObject(parent)
{ }

/*
 * Finds the usable area of the screen that holds the pointer.
 */
#include "platform/linux/linux_screen_geometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

QRect LinuxScreenGeometry::availableGeometryUnderPointer() const
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // The primary screen stands in when no screen contains the pointer; with no screen at all the
    // answer is a null rectangle.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

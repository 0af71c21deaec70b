#pragma once

#include <QRect>

// Where the displays are, so a child window can be centred on the display under the pointer.
class ScreenGeometryService
{
public:
    static constexpr const char *serviceName = "screen geometry";

    virtual ~ScreenGeometryService() = default;
    // The available area of the display under the pointer (the primary display when none is found).
    virtual QRect availableGeometryUnderPointer() const = 0;
};

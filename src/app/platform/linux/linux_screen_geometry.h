/*
 * Declares the lookup of the usable screen area around the pointer.
 */
#pragma once

#include "platform/screen_geometry_service.h"

class LinuxScreenGeometry final : public ScreenGeometryService
{
public:
    QRect availableGeometryUnderPointer() const override;
};

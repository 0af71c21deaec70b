#pragma once

#include <QColor>

class OvViewBase;

// The look the phone editing screen draws its bars in, read by the views of the screen while they build.
class EditorPageLook final
{
public:
    // Subscribes the building view to everything these colours come from: the application theme, the editor text
    // colours and the bar colours of both modes.
    static void watch(OvViewBase &view);

    // The relative luminance (0 black to 1 white) of the editor text colour shown now.
    static qreal fontLuminance();

private:
    EditorPageLook() = delete;
};

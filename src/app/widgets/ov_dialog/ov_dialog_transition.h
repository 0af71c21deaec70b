#pragma once

class OvRoute;
class QWidget;

// Entrance and exit of layers. The navigator removes a layer at once when it closes; the exit is played by a
// picture of the layer taken at that moment, which ignores the pointer and goes away when it is done.
class OvDialogTransition final
{
public:
    // The route's content rises from the bottom edge to where the route placed it.
    static void slideUp(OvRoute *route, int durationMs);
    // When the route closes, its content sinks below the bottom edge.
    static void slideDownOnClose(OvRoute *route, int durationMs);
    // The whole route (barrier, blurred backdrop and content) fades in, linearly.
    static void fadeIn(OvRoute *route, int durationMs);
    // When the route closes, the whole route fades out, linearly.
    static void fadeOutOnClose(OvRoute *route, int durationMs);

private:
    OvDialogTransition() = delete;
};

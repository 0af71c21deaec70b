#pragma once

#include <optional>

#include <QByteArray>

#include <qcoro/qcorotask.h>

// Something that renders a view into picture bytes: the screen-capture controller implements it, so the share
// and save operations of core need no widget.
class ScreenshotSource
{
public:
    virtual ~ScreenshotSource() = default;
    // The picture's bytes, or none when nothing could be captured.
    virtual QCoro::Task<std::optional<QByteArray>> capture() = 0;
};

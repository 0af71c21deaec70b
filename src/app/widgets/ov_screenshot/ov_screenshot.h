#pragma once

#include <optional>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "core/utils/screenshot_source.h"

class OvScreenshot;

// Turns the view inside one OvScreenshot into a PNG. Lives as long as the screen that holds it; at most one
// OvScreenshot is bound to it at a time.
class ScreenshotController final : public QObject, public ScreenshotSource
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenshotController)

public:
    static constexpr int sliceLimit = 16384;
    static constexpr int maxSlices = 3;
    // A picture larger than this (in pixels) would take gigabytes to render and stitch: refused.
    static constexpr qint64 maxPixels = 160'000'000;

    explicit ScreenshotController(QObject *parent = nullptr);

    OvScreenshot *boundary() const { return m_boundary; }

    // The number of horizontal slices a view of this logical height is rendered in at the pixel ratio.
    static int sliceCount(qreal logicalHeight, qreal pixelRatio);

    // After 100 ms: the view rendered at the window's pixel ratio in slices of at most 16384 pixels (at most 3,
    // larger ones for taller views), stitched and encoded as PNG on the worker pool. None when the view is not
    // on screen, a slice cannot be rendered or the picture would be too large. GUI thread.
    QCoro::Task<std::optional<QByteArray>> capture() override;

    // For OvScreenshot.
    void bind(OvScreenshot *boundary);
    void unbind(OvScreenshot *boundary);

private:
    QPointer<OvScreenshot> m_boundary;
};

// The region a ScreenshotController captures: its child, laid out to fill it.
class OvScreenshot final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvScreenshot)

public:
    OvScreenshot(QWidget *child, ScreenshotController *controller, QWidget *parent = nullptr);
    ~OvScreenshot() override;

private:
    QPointer<ScreenshotController> m_controller;
};

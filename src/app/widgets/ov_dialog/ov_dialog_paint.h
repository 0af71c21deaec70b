#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Shapes and shadows shared by the dialog parts.
class OvDialogPaint final
{
public:
    struct Corners
    {
        qreal topLeft = 0;
        qreal topRight = 0;
        qreal bottomRight = 0;
        qreal bottomLeft = 0;

        static Corners all(qreal r) { return {r, r, r, r}; }
    };

    static QPainterPath rounded(const QRectF &rect, const Corners &corners);

private:
    OvDialogPaint() = delete;
};

#include <QGraphicsEffect>

// Clips a widget and its children to rounded corners, with smooth edges (a widget mask would be jagged).
class OvRoundedClip final : public QGraphicsEffect
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvRoundedClip)

public:
    explicit OvRoundedClip(OvDialogPaint::Corners corners, QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;

private:
    OvDialogPaint::Corners m_corners;
};

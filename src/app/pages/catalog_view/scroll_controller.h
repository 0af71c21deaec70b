#pragma once

#include <QList>

// What a list view lets its scroll controller read and drive.
class ScrollPosition
{
public:
    virtual ~ScrollPosition() = default;

    // The extent scrolled past above the viewport.
    virtual double pixels() const = 0;
    virtual double viewportDimension() const = 0;
    virtual void animateTo(double offset, int durationMs) = 0;
};

// The scroll position of the one list that shows a catalogue list. The view attaches its position while it is on
// screen and detaches it when it goes; the controller does not own it. GUI thread.
class ScrollController final
{
public:
    void attach(ScrollPosition *position);
    void detach(ScrollPosition *position);

    int attachedCount() const { return int(m_positions.size()); }
    // The attached position when exactly one is attached, else null.
    ScrollPosition *position() const;

    // The offset the list showed last, so that a list built again (after a change of theme, or a sheet opened
    // again) starts where the previous one stood.
    double savedOffset() const { return m_savedOffset; }
    void saveOffset(double offset) { m_savedOffset = offset; }

private:
    QList<ScrollPosition *> m_positions;
    double m_savedOffset = 0;
};

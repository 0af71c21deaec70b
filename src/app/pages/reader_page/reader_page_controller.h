#pragma once

#include <QObject>

// The position of the reading pager: a whole number while a page is shown, a fraction while one is being
// turned (2.25: a quarter of the way from page 2 to page 3). The pager drives it while the reader turns a page;
// the logic jumps it when the window of pages changes. GUI thread.
class ReaderPageController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReaderPageController)

public:
    explicit ReaderPageController(QObject *parent = nullptr);

    double position() const { return m_position; }
    // The page shown, or the page a turn started from.
    int page() const { return int(m_position); }
    bool isTurning() const;

    // Shows the page at once, without animation.
    void jumpToPage(int page);
    // For the pager while a page turns; reported only when it changes.
    void setPosition(double position);

Q_SIGNALS:
    void positionChanged(double position);

private:
    double m_position = 0;
};

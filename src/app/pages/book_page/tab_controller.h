#pragma once

#include <QObject>

// The selection of a row of tabs: how many there are and which one is selected. A move to another tab is
// immediate and reported by indexChanged; views that animate the change do so on their own. GUI thread.
class TabController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabController)

public:
    // The index is clamped into the tabs (0 when there is none).
    explicit TabController(int length, int initialIndex = 0, QObject *parent = nullptr);

    int length() const { return m_length; }
    int index() const { return m_index; }

    // Selects the tab; an index outside the tabs is clamped. Reports only a real change.
    void animateTo(int index);

Q_SIGNALS:
    void indexChanged(int index);

private:
    int clamped(int index) const;

    int m_length = 0;
    int m_index = 0;
};

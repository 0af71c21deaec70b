#pragma once

class QScrollArea;
class QWidget;

// A column that scrolls up and down (never sideways) without a frame or a background of its own, so the page
// colour below shows through.
class OvScrollColumn final
{
public:
    // The scroll area takes the column.
    static QScrollArea *wrap(QWidget *column);

private:
    OvScrollColumn() = delete;
};

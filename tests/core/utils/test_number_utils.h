/*
 * Runs checks for number helpers as Qt Test slots, where a slot ending in _data supplies the rows
 * for its namesake.
 */
#pragma once

#include <QObject>

class TestNumberUtils : public QObject
{
    Q_OBJECT

private slots:
    void getNextName_data();
    void getNextName();
    void chineseNumerals_data();
    void chineseNumerals();
    void unreadableChinese_data();
    void unreadableChinese();
    void getRank_data();
    void getRank();
};

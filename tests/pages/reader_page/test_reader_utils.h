/*
 * Declares a Qt Test class whose private slots are the tests, where a slot ending in _data
 * supplies rows to its namesake.
 */
#pragma once

#include <QObject>

class TestReaderUtils final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void joinedPagesGiveBackTheText_data();
    void joinedPagesGiveBackTheText();
    void pagesFillTheBoxAndTheFirstLeavesRoomForTheTitle();
    void edgesOfTheCut_data();
    void edgesOfTheCut();
    void realFontPagesFitWhenLaidOutAlone_data();
    void realFontPagesFitWhenLaidOutAlone();
    void estimateFollowsTheBoxAndTheSample();
};

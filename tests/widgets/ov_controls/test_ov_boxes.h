/*
 * Declares Qt Test cases for text, container, image, SVG, card and switch widgets; a slot ending
 * in _data fills the table of rows for the slot it is named after.
 */
#pragma once

#include <QObject>

class TestOvBoxes : public QObject
{
    Q_OBJECT

private slots:
    void textPressLook_data();
    void textPressLook();
    void textHeightFitsItsLines();
    void containerColours_data();
    void containerColours();
    void containerWithoutHandlersTracksNothing();
    void containerLongAndDoubleTaps();
    void imageFallsBackToThePlaceholder_data();
    void imageFallsBackToThePlaceholder();
    void imageLoadsLocalFilesAndAssets();
    void imageReadsOnlyRegularFilesOfAPicturesSize();
    void svgTint();
    void cardDividersAndTitle();
    void switchShowsTheGivenValue();
};

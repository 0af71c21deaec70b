/*
 * Declares tests of kept line images: their pixels against direct drawing, their reuse and their
 * memory.
 */
#pragma once

#include <QObject>

class TestOvLineImageCache : public QObject
{
    Q_OBJECT

private slots:
    void linesLookAsDrawnDirectly_data();
    void linesLookAsDrawnDirectly();
    void changedLinesNeverShowStale_data();
    void changedLinesNeverShowStale();
    void linesThatOnlyMoveAreNotDrawnAgain();
    void keepsAboutOneScreen();
    void plainLinesAreCopiedFromGlyphStamps_data();
    void plainLinesAreCopiedFromGlyphStamps();
    void memoryOfGoneLinesIsReused();
    /* Skipped unless the screen's glyphs come coloured per subpixel. */
    void subpixelGlyphsAreDrawnDirectly();
};

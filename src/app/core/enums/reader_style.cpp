/*
 * Maps each reading style to a background and a text colour; Editor defers to the editor's own
 * through an empty text and -1.
 */
#include "core/enums/reader_style.h"

QString ReaderStyles::background(ReaderStyle style)
{
    switch (style) {
    case ReaderStyle::Editor:
        return QString();
    case ReaderStyle::White:
        // Decimal for 0xFFFCFCFC, an opaque near-white.
        return QStringLiteral("4294769916");
    case ReaderStyle::Eye:
        return QStringLiteral("4291946704");
    case ReaderStyle::Pink:
        return QStringLiteral("4294630623");
    case ReaderStyle::Parchment:
        return QStringLiteral("assets/papers/羊皮纸.png");
    }
    return QString();
}

qint64 ReaderStyles::textColor(ReaderStyle style)
{
    switch (style) {
    case ReaderStyle::Editor:
        return -1;
    case ReaderStyle::White:
        // The literal is unsigned, so it widens to a positive qint64 and cannot equal the -1 of
        // Editor.
        return 0xFF222222;
    case ReaderStyle::Eye:
        return 0xFF203010;
    case ReaderStyle::Pink:
        return 0xFF703040;
    case ReaderStyle::Parchment:
        return 0xFF302010;
    }
    return -1;
}

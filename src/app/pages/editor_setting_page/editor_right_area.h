#pragma once

#include <functional>

#include "core/enums/editor_right_area_type.h"

class BookLogic;
class QWidget;

// Builds the panel the desktop editing screen's right area shows for a right-area type.
class EditorRightArea final
{
public:
    struct Options
    {
        // The history and more panels belong to the editing screen; it builds them here.
        std::function<QWidget *(EditorRightAreaType)> buildOther;
        // Called after the layout panel stored a new blank space under the text, while the book has a tab open.
        std::function<void(BookLogic *)> onBottomSpaceStored;
    };

    // A new parentless panel for the type: theme, font, layout or line; the history and more panels through
    // options.buildOther; null for hide (no right area) or when buildOther gives nothing.
    static QWidget *buildPanel(EditorRightAreaType type, BookLogic *logic, const Options &options = {});

private:
    EditorRightArea() = delete;
};

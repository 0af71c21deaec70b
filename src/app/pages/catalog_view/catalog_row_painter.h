#pragma once

#include <QRect>

#include "core/beans/ov_node.h"
#include "pages/catalog_view/catalog_drag.h"
#include "widgets/ov_theme/ov_base_theme.h"

class QPainter;

// Draws one catalogue row: a volume (arrow, folder, name, chapter count) or a chapter or note (file icon, name,
// word count), with its highlight and its look during a drag.
class CatalogRowPainter final
{
public:
    enum class Mark
    {
        None,
        // The chapter of the editor's selected tab.
        SelectedTab,
        // The chapter of the page being read.
        ReadingPage,
    };

    struct State
    {
        bool hovered = false;
        Mark mark = Mark::None;
        DropLook look;
        // Shown words count text only.
        bool onlyText = false;
    };

    static void paint(
        QPainter &painter, const OvBaseTheme &colors, const OvNode &node, const QRect &rect, const State &state);

private:
    CatalogRowPainter() = delete;
};

#pragma once

#include <QRect>

#include "core/beans/ov_node.h"
#include "pages/catalog_view/catalog_drag.h"
#include "widgets/ov_theme/ov_base_theme.h"

class QPainter;

// Draws one catalogue row: a volume (arrow, folder, name, chapter count) or a chapter or note (file icon, name,
// word count), with its highlight and its look during a drag. Names are written in text66, counts in grey80,
// arrows in textAA, and the open chapter in the main colour over a tint of it.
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
        // The chapter holds text whose save failed: ArticleSaveStatus::unsavedMark follows its name, in the danger
        // colour.
        bool unsaved = false;
    };

    // The opacity of the main colour laid under the open chapter's row.
    static constexpr double markTint = 0.15;

    static void paint(
        QPainter &painter, const OvBaseTheme &colors, const OvNode &node, const QRect &rect, const State &state);

private:
    CatalogRowPainter() = delete;
};

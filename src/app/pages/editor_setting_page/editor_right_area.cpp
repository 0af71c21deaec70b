/*
 * Maps a right-area type to a new panel widget, making four kinds itself and asking the caller's
 * buildOther for the history and more panels.
 */
#include "pages/editor_setting_page/editor_right_area.h"

#include "pages/editor_setting_page/editor_font_desktop.h"
#include "pages/editor_setting_page/editor_layout_desktop.h"
#include "pages/editor_setting_page/editor_row_line_dialog.h"
#include "pages/editor_setting_page/editor_theme_page_desktop.h"

QWidget *EditorRightArea::buildPanel(EditorRightAreaType type, BookLogic *logic, const Options &options)
{
    QWidget *panel = nullptr;
    // There is no default case, so a compiler can warn about a type left out. A case that breaks
    // must set panel, which is used right after the switch.
    switch (type) {
    case EditorRightAreaType::Hide:
        return nullptr;
    case EditorRightAreaType::Theme:
        panel = new EditorThemePageDesktop;
        break;
    case EditorRightAreaType::Font:
        panel = new EditorFontDesktop(logic);
        break;
    case EditorRightAreaType::Layout:
        panel = new EditorLayoutDesktop(logic, options.onBottomSpaceStored);
        break;
    case EditorRightAreaType::Line:
        panel = new EditorRowLineDialog;
        break;
    case EditorRightAreaType::History:
    case EditorRightAreaType::More:
        return options.buildOther ? options.buildOther(type) : nullptr;
    }
    panel->setObjectName(EnumUtils::toText(type));
    return panel;
}

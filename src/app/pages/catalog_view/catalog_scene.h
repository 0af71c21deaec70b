#pragma once

// Where a catalogue is shown. Comparisons go by the order: past editorPage is the reading mode, past bookPage
// the editing screen.
enum class CatalogScene
{
    // Outside the editing screens: the open book keeps one and reveals nodes in it, but no screen shows it.
    bookPage = 0,
    // The left area of the desktop editing screen; a tap opens a tab, the selected tab's chapter is marked.
    editorPage = 1,
    // The catalogue sheet of the reading mode: always in normal order, rows take no right click.
    readerPage = 2,
};

/*
 * Runs the editing screen's test classes one after another in a single process, sharing one
 * application object, and returns a status that is zero only if all of them passed.
 */
#include <QApplication>
#include <QTest>

#include "test_editor_look.h"
#include "test_editor_page.h"
#include "test_editor_page_desktop.h"
#include "test_editor_right_area.h"
#include "test_editor_sync_button.h"
#include "test_editor_tab_bar.h"
#include "test_editor_title_bar.h"
#include "test_editor_view_layout.h"
#include "test_find_replace_bar.h"
#include "test_quick_input_bar.h"

template <typename T> int run(int argc, char *argv[])
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The results are joined by OR, so a later success can't clear an earlier failure: 1 then 0
    // stays 1. Two failing classes, 1 and 2, give 3.
    int status = 0;
    status |= run<TestEditorLook>(argc, argv);
    status |= run<TestEditorPage>(argc, argv);
    status |= run<TestEditorPageDesktop>(argc, argv);
    status |= run<TestEditorRightArea>(argc, argv);
    status |= run<TestEditorSyncButton>(argc, argv);
    status |= run<TestEditorTabBar>(argc, argv);
    status |= run<TestEditorTitleBar>(argc, argv);
    status |= run<TestEditorViewLayout>(argc, argv);
    status |= run<TestFindReplaceBar>(argc, argv);
    status |= run<TestQuickInputBar>(argc, argv);
    return status;
}

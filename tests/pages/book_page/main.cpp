/*
 * Runs seven test classes one after another in a single process and returns the sum of their
 * failures, so the exit code is 0 only when all of them pass.
 */
#include <QApplication>
#include <QTest>

#include "test_book_logic.h"
#include "test_book_page.h"
#include "test_editor_utils.h"
#include "test_find_replace.h"
#include "test_long_paragraph_writes.h"
#include "test_tag_logic.h"
#include "test_unsaved_chapter.h"

int main(int argc, char *argv[])
{
    // Created before the first test object and shared by all, since widgets cannot exist without
    // it.
    QApplication app(argc, argv);
    int failed = 0;
    TestBookLogic bookLogic;
    failed += QTest::qExec(&bookLogic, argc, argv);
    TestBookPage bookPage;
    failed += QTest::qExec(&bookPage, argc, argv);
    TestEditorUtils editorUtils;
    failed += QTest::qExec(&editorUtils, argc, argv);
    TestFindReplace findReplace;
    failed += QTest::qExec(&findReplace, argc, argv);
    TestLongParagraphWrites longParagraphWrites;
    failed += QTest::qExec(&longParagraphWrites, argc, argv);
    TestTagLogic tagLogic;
    failed += QTest::qExec(&tagLogic, argc, argv);
    TestUnsavedChapter unsavedChapter;
    failed += QTest::qExec(&unsavedChapter, argc, argv);
    return failed;
}

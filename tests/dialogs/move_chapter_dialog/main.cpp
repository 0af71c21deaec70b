/*
 * Runs the chapter dialog tests under one QApplication, which widgets need first.
 */
#include <QApplication>
#include <QTest>

#include "test_chapter_dialogs.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestChapterDialogs chapterDialogs;
    return QTest::qExec(&chapterDialogs, argc, argv);
}

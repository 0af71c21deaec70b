/*
 * Runs the two dialog test classes in turn under one QApplication and ORs their results, so a
 * failure in either makes the exit status non-zero.
 */
#include <QApplication>
#include <QTest>

#include "test_book_dialogs.h"
#include "test_export_or_share_book_dialog.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TestBookDialogs bookDialogs;
        status |= QTest::qExec(&bookDialogs, argc, argv);
    }
    {
        TestExportOrShareBookDialog exportDialog;
        status |= QTest::qExec(&exportDialog, argc, argv);
    }
    return status;
}

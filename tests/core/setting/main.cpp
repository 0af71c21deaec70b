/*
 * Runs three test classes one after another under one application object and combines their
 * results with OR, so one failing class makes the exit code nonzero.
 */
#include <QCoreApplication>
#include <QTest>

#include "test_quick_words_setting.h"
#include "test_setting_utils.h"
#include "test_sp_utils.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestSpUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestSettingUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestQuickWordsSetting t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

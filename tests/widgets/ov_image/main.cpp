/*
 * Runs the image cache tests under one QApplication, with a fixed font, and returns their status.
 */
#include <QApplication>
#include <QTest>

#include "test_ov_default_cache_manager.h"
#include "widgets/kit_test_utils.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    KitTest::useFixedFont();
    int status = 0;
    {
        TestOvDefaultCacheManager t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

/*
 * Runs the four control test classes in turn under one QApplication and returns their results
 * OR-ed together. The fixed font is set up once, before the first test object exists, so it
 * applies to the four alike.
 */
#include <QApplication>
#include <QTest>

#include "test_ov_boxes.h"
#include "test_ov_color_picker.h"
#include "test_ov_image_picker.h"
#include "test_ov_items.h"
#include "widgets/kit_test_utils.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    KitTest::useFixedFont();
    int status = 0;
    {
        TestOvBoxes t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOvColorPicker t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOvImagePicker t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOvItems t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

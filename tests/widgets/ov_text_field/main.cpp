/*
 * Runs five test classes for the text field one after another under a single application, each
 * destroyed before the next starts. The results are combined with OR, so one failing class makes
 * the exit status nonzero without stopping the later ones.
 */
#include <QApplication>
#include <QTest>

#include "test_ov_display_cuts.h"
#include "test_ov_line_height_layout.h"
#include "test_ov_line_image_cache.h"
#include "test_ov_text_editing_controller.h"
#include "test_ov_text_field.h"
#include "widgets/kit_test_utils.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    KitTest::useFixedFont();
    int status = 0;
    {
        TestOvLineHeightLayout t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOvLineImageCache t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOvTextEditingController t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOvTextField t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOvDisplayCuts t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

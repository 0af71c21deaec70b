/*
 * Runs six test classes one after another in a single process, passing the same command-line
 * arguments to each, and exits with zero only when all of them succeed.
 */
#include <QCoreApplication>
#include <QTest>

#include "test_editor_theme_utils.h"
#include "test_encoded_text.h"
#include "test_number_utils.h"
#include "test_small_utils.h"
#include "test_string_utils.h"
#include "test_time_utils.h"

int main(int argc, char *argv[])
{
    // Local-time cases are written for a fixed zone with no daylight saving.
    qputenv("TZ", "Asia/Shanghai");
    // Outlives the test objects, each destroyed at the end of its own block.
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestStringUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestNumberUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestTimeUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestSmallUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestEditorThemeUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestEncodedText t;
        status |= QTest::qExec(&t, argc, argv);
    }
    // Results are OR-ed, so 2 followed by 1 gives 3: a sign of failure, not a count.
    return status;
}

#include <QGuiApplication>
#include <QTest>

#include "test_font_setting_utils.h"
#include "test_ttf_utils.h"

int main(int argc, char *argv[])
{
    // Registering font files needs the text engine of a GUI application.
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        TestTtfUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestFontSettingUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

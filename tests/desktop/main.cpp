/*
 * Runs the four desktop test classes one after another under a single QApplication, ORing their
 * results so a failure in one still shows in the exit status after later classes pass.
 */
#include <QApplication>
#include <QTest>

#include "desktop_fixture.h"
#include "test_home_page_desktop.h"
#include "test_main_page_desktop.h"
#include "test_setting_pages.h"
#include "test_user_page_desktop.h"

template <typename T> int run(int argc, char *argv[])
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    // The tests create widgets, which need a QApplication to exist first.
    QApplication app(argc, argv);
    int status = 0;
    status |= run<TestMainPageDesktop>(argc, argv);
    status |= run<TestHomePageDesktop>(argc, argv);
    status |= run<TestSettingPages>(argc, argv);
    status |= run<TestUserPageDesktop>(argc, argv);
    return status;
}

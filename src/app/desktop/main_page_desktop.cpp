#include "desktop/main_page_desktop.h"

#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"

MainPageDesktop::MainPageDesktop(QWidget *parent)
    : OvStatefulView(parent)
{
    setObjectName(QStringLiteral("mainPageDesktop"));
}

QCoro::Task<> MainPageDesktop::start()
{
    if (OvNavigator *navigator = App::navigatorKey()->currentState())
        navigator->replaceAll(new MainPageDesktop);
    co_return;
}

QWidget *MainPageDesktop::onBuild()
{
    return new OvPage(new QWidget);
}

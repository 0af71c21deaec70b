/*
 * Puts up a real window for the dialog tests. The constructor installs the root navigator in it,
 * pushes one page and waits until the window is exposed, so clicks, focus and grabs work from the
 * first line of a test. The static helpers send their events straight to the given route,
 * whichever widget has the focus.
 */
#include "dialog_fixture.h"

#include <QTest>

#include "support/test_env.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_navigator/root_navigator.h"

DialogFixture::DialogFixture(QSize size)
{
    m_window.resize(size);
    m_navigator = RootNavigator::install(&m_window);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    m_navigator->pushPage(page);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

DialogFixture::~DialogFixture()
{
    // The body of a destructor runs before the members go, so the application-wide key lets go of
    // this navigator while m_window still exists.
    App::navigatorKey()->attach(nullptr);
}

QList<OvRoute *> DialogFixture::layers() const
{
    QList<OvRoute *> result;
    for (OvRoute *route : m_navigator->routes()) {
        if (route->kind() != OvRouteKind::Page)
            result << route;
    }
    return result;
}

OvRoute *DialogFixture::topLayer() const
{
    const QList<OvRoute *> all = layers();
    return all.isEmpty() ? nullptr : all.last();
}

void DialogFixture::pressBarrier(OvRoute *route)
{
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
}

void DialogFixture::pressEscape(OvRoute *route)
{
    QTest::keyClick(route, Qt::Key_Escape);
}

void DialogFixture::save(const QString &name)
{
    const QString dir = TestEnv::outputDir(QStringLiteral("ov_dialog"));
    QVERIFY(m_window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

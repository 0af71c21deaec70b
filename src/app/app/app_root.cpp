/*
 * Sets up a fresh screen tree in its constructor: the navigator comes first, then two background
 * tasks are started, and the start page is pushed last.
 */
#include "app/app_root.h"

#include <QTimer>

#include "core/font/font_setting_utils.h"
#include "core/services/orientation_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"
#include "pages/start_page/start_page.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/root_navigator.h"

AppRoot::AppRoot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appRoot"));
    m_navigator = RootNavigator::install(this);

    // After the first frame the window has its real size.
    QTimer::singleShot(0, this, [this] {
        // The window is looked up when the timer fires, not during construction; a root destroyed
        // earlier cancels the call.
        if (const QWidget *w = window())
            OrientationUtils::updateFromSize(QSizeF(w->size()));
    });
    TaskUtils::fireAndForget(UserUtils::refreshUser(), QStringLiteral("refresh the signed-in user"));
    TaskUtils::fireAndForget(FontSettingUtils::initEditorFontFamily(), QStringLiteral("apply the editor font"));

    m_navigator->pushPage(new StartPage);
}

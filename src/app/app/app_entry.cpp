/*
 * Starts the program on a window the host supplies. Host code calls prepareApplication first,
 * since the standard folders depend on the names it sets; run then brings up the services one
 * after another, each relying on those before it. Only when they have all succeeded does it put
 * the RestartWrapper, and with it the screen tree, into the window.
 */
#include "app/app_entry.h"

#include <exception>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>

#include "app/diagnostic_log.h"
#include "app/restart_wrapper.h"
#include "core/services/worker_manger_utils.h"
#include "core/setting/sp_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/image_pick_utils.h"
#include "core/utils/path_utils.h"
#include "dialogs/app_update_dialog/app_update_dialog.h"
#include "platform/platform_services.h"
#include "platform/preference_store_service.h"
#include "platform/share_service.h"
#include "widgets/ov_crop/crop_image_dialog.h"
#include "widgets/ov_dialog/ov_ui_bridge.h"
#include "widgets/ov_share/ov_share_service.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_window/window_utils.h"

namespace {

// Qt's own Chinese translations for the standard dialogs (file dialogs, context menus of text fields).
void installChineseLocale()
{
    // Stands before the guard, so each call sets the default locale again, while the translator is
    // installed once.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // installTranslator takes no ownership, so the application object is made the parent and keeps
    // the translator alive for as long as it is in use.
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QString preferenceFile()
{
    const std::shared_ptr<PreferenceStoreService> store = PlatformServices::get<PreferenceStoreService>();
    return store ? store->storeFilePath() : QString();
}

} // namespace

void AppEntry::prepareApplication()
{
    // Qt puts a non-empty organisation name as a further folder level into its standard data
    // paths.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationId));
    QCoreApplication::setApplicationVersion(QStringLiteral(PLUMEO_VERSION));
}

bool AppEntry::run(QWidget *window)
{
    try {
        WorkerMangerUtils::init();
        PathUtils::init();
        // The log takes its path from PathUtils, so the folders must be set up first.
        DiagnosticLog::install();
        SpUtils::init(preferenceFile());
        installChineseLocale();
        OvThemeUtils::install();
        UiBridge::install(std::make_unique<OvUiBridge>());
        AppUpdateDialog::install();
        ImagePickUtils::setCropper(&CropImageDialog::show);
        PlatformServices::put<ShareService>(std::make_shared<OvShareService>());
        window->setWindowTitle(QStringLiteral("墨舟"));
        WindowUtils::init(window);
        WindowUtils::watch(window);
    } catch (const std::exception &e) {
        DiagnosticLog::reportUncaught(QStringLiteral("start-up"), QString::fromUtf8(e.what()));
        return false;
    } catch (...) {
        DiagnosticLog::reportUncaught(QStringLiteral("start-up"), QStringLiteral("unknown exception"));
        return false;
    }
    // Both handlers return, so this is reached only after a complete start-up. Zero margins and
    // spacing let the wrapper cover the whole window.
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new RestartWrapper(window));
    return true;
}

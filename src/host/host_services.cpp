/*
 * Fills the PlatformServices registry with the Linux implementations, each stored under the
 * service interface named in the template argument of put. The program's main calls registerAll
 * after it has built the main window and before AppEntry::run, so the services are in place when
 * the application starts. Code that looks one up needs only the interface, while the choice of
 * class stays here.
 */
#include "host_services.h"

#include <memory>

#include <QWidget>

#include "linux_web_view.h"
#include "platform/linux/linux_connectivity.h"
#include "platform/linux/linux_device_info.h"
#include "platform/linux/linux_file_dialogs.h"
#include "platform/linux/linux_folders.h"
#include "platform/linux/linux_package_info.h"
#include "platform/linux/linux_photo_library.h"
#include "platform/linux/linux_platform_sign_in.h"
#include "platform/linux/linux_preference_store.h"
#include "platform/linux/linux_screen_geometry.h"
#include "platform/linux/linux_share.h"
#include "platform/linux/linux_sqlite.h"
#include "platform/linux/linux_url_opener.h"
#include "platform/linux/linux_window_manager.h"
#include "platform/platform_services.h"

void HostServices::registerAll(QWidget *mainWindow)
{
    PlatformServices::put<ConnectivityService>(std::make_shared<LinuxConnectivity>());
    PlatformServices::put<DeviceInfoService>(std::make_shared<LinuxDeviceInfo>());
    // One service for the file-open, image-open and file-save dialogs.
    PlatformServices::put<FileDialogService>(std::make_shared<LinuxFileDialogs>(mainWindow));
    // LinuxWebView holds the window through a QPointer, so this entry may outlive it: open() then
    // sends its request without the "over" field.
    PlatformServices::put<WebViewService>(std::make_shared<LinuxWebView>(mainWindow));
    PlatformServices::put<PackageInfoService>(std::make_shared<LinuxPackageInfo>());
    PlatformServices::put<FoldersService>(std::make_shared<LinuxFolders>());
    PlatformServices::put<ScreenGeometryService>(std::make_shared<LinuxScreenGeometry>());
    PlatformServices::put<ShareService>(std::make_shared<LinuxShare>());
    PlatformServices::put<PhotoLibraryService>(std::make_shared<LinuxPhotoLibrary>());
    PlatformServices::put<PreferenceStoreService>(std::make_shared<LinuxPreferenceStore>());
    PlatformServices::put<PlatformSignInService>(std::make_shared<LinuxPlatformSignIn>());
    PlatformServices::put<SqliteService>(std::make_shared<LinuxSqlite>());
    PlatformServices::put<UrlOpenerService>(std::make_shared<LinuxUrlOpener>());
    // Owned by the window it manages.
    auto *windowManager = new LinuxWindowManager(mainWindow, mainWindow);
    // The empty deleter leaves deletion to the Qt parent; a normal shared_ptr would free the
    // manager a second time. The registered pointer is therefore good only while the main window
    // lives.
    PlatformServices::put<WindowManagerService>(std::shared_ptr<WindowManagerService>(windowManager, [](auto *) {}));
}

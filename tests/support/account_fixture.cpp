#include "support/account_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "core/logic/logic_registry.h"
#include "core/utils/image_pick_utils.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"
#include "widgets/ov_crop/crop_image_dialog.h"
#include "widgets/ov_dialog/ov_ui_bridge.h"
#include "widgets/ov_image/ov_default_cache_manager.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_toast/toast_utils.h"

namespace {

// The image-open dialog answering with a prepared choice.
class ScriptedDialogs final : public FileDialogService
{
public:
    std::optional<QString> choice;

    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openImage(QString) override
    {
        co_return std::optional<QString>(choice); // a copy: co_return of a member moves from it
    }
    QCoro::Task<std::optional<QString>> savePath(QString, QString, QString) override { co_return std::nullopt; }
};

} // namespace

AccountFixture::AccountFixture()
    : m_sync(std::make_unique<SyncFixture>())
    , m_dialogs(std::make_shared<ScriptedDialogs>())
{
    m_previousBridge = UiBridge::install(std::make_unique<OvUiBridge>());
    PlatformServices::put<FileDialogService>(m_dialogs);
    ImagePickUtils::setCropper(&CropImageDialog::show);
    OvDefaultCacheManager::resetInstance();
    m_window = std::make_unique<TestWindow>(QSize(1000, 720));
    m_window->navigator()->pushPage(new QWidget);
    TestWindow::settle();
}

AccountFixture::~AccountFixture()
{
    ToastUtils::clearToast();
    m_window.reset();
    TestWindow::settle();
    LogicRegistry::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ImagePickUtils::setCropper({});
    PlatformServices::remove<FileDialogService>();
    OvDefaultCacheManager::resetInstance();
    UiBridge::install(std::move(m_previousBridge));
    m_sync.reset();
}

QString AccountFixture::toast()
{
    QLabel *label = ToastUtils::current();
    return label ? label->text() : QString();
}

CredentialResult::Status AccountFixture::secret(const char *key)
{
    return await(CredentialStore::read(QString::fromLatin1(key))).status;
}

void AccountFixture::pickImage(std::optional<QString> file)
{
    static_cast<ScriptedDialogs *>(m_dialogs.get())->choice = std::move(file);
}

namespace {

// A click in the middle of the widget, delivered to whatever is drawn there (a click sent to a view that only
// holds the tappable box would reach no handler). A view rebuilt a moment ago shows and lays out its new box only
// when the posted events are handled, so those run first.
bool clickCentreOf(QWidget *widget)
{
    QCoreApplication::sendPostedEvents();
    if (!widget || !widget->isVisible())
        return false;
    QPoint pos = widget->rect().center();
    QWidget *target = widget->childAt(pos);
    if (target)
        pos = target->mapFrom(widget, pos);
    else
        target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, pos);
    return true;
}

} // namespace

bool AccountFixture::click(const QString &name) const
{
    return clickCentreOf(find(name));
}

bool AccountFixture::clickOnTop(const QString &name) const
{
    return clickCentreOf(findOnTop(name));
}

QWidget *AccountFixture::topRoute() const
{
    return m_window->navigator()->topRoute();
}

int AccountFixture::routeCount() const
{
    return int(m_window->navigator()->routes().size());
}

void AccountFixture::shot(const QString &name) const
{
    m_window->window()->grab().save(
        QDir(TestEnv::outputDir(QStringLiteral("account"))).filePath(name + QStringLiteral(".png")));
}

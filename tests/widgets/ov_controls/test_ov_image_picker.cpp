/*
 * Follows a picture pick from the click to the stored path: the click opens a file dialog, the
 * chosen file goes to a cropper, and the cropped file's path lands in an observable that the
 * picker displays. Dialog and cropper are both replaced by scripted coroutines, so no real window
 * opens and each step can be made to give up. The fixture installs the replacements and cleanup()
 * takes them out again. The tests cover a full pick, clearing it, and both ways of abandoning one.
 */
#include "test_ov_image_picker.h"

#include <memory>
#include <optional>

#include <QTest>

#include "core/utils/image_pick_utils.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"
#include "support/test_window.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_image_picker/ov_image_picker.h"
#include "widgets/ov_navigator/ov_navigator.h"

namespace {

// The image-open dialog answering with a prepared choice.
class ScriptedDialogs final : public FileDialogService
{
public:
    // Empty unless a test sets it, which plays a user closing the dialog without a file.
    std::optional<QString> choice;
    // Lets a test tell an abandoned dialog from one that was never opened.
    int opened = 0;

    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openImage(QString) override
    {
        ++opened;
        co_return choice;
    }
    QCoro::Task<std::optional<QString>> savePath(QString, QString, QString) override { co_return std::nullopt; }
};

// What the cropper was last asked for, and whether it is to answer as cancelled.
struct Crop
{
    int width = 0;
    int height = 0;
    QString file;
    bool cancel = false;
};

// Shared static state, because the cropper is installed as a plain function and has no object to
// keep its record in. The fixture resets it for every test.
Crop &lastCrop()
{
    static Crop crop;
    return crop;
}

// Records the request before it looks at the cancel flag, so that a cancelled crop still shows it
// was reached. The file name comes by value and therefore lives in the coroutine's own frame.
QCoro::Task<std::optional<QString>> recordingCropper(int width, int height, QString file)
{
    lastCrop().width = width;
    lastCrop().height = height;
    lastCrop().file = file;
    if (lastCrop().cancel)
        co_return std::nullopt;
    co_return QStringLiteral("/tmp/image/cropped.jpg");
}

// Installs the scripted dialog and cropper before the picker can be clicked. The picker holds a
// pointer to the observable here, so tests read the result straight from it.
struct Fixture
{
    TestWindow window{QSize(300, 200)};
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    Observable<QString> value;
    OvImagePicker *picker = nullptr;

    explicit Fixture(const QString &initial = QString())
        : value(initial)
    {
        PlatformServices::put<FileDialogService>(dialogs);
        ImagePickUtils::setCropper(&recordingCropper);
        // Drops the record and the cancel flag of the previous test; a test must set the flag
        // after building its fixture.
        lastCrop() = Crop{};
        auto *page = new QWidget;
        picker = new OvImagePicker(&value, QStringLiteral("assets/images/img_book_cover_add.png"), 360, 480, page);
        window.navigator()->pushPage(page);
        TestWindow::settle();
    }

    QString shownPath() const { return picker->findChild<OvImage *>(QStringLiteral("picture"))->path(); }
    bool hasClearButton() const { return picker->findChild<QWidget *>(QStringLiteral("clear")) != nullptr; }
    void clickPicture()
    {
        QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("box")), Qt::LeftButton, {}, QPoint(45, 60));
    }
};

} // namespace

// Qt Test calls this after every test and every data row, also after a failed one, so the global
// replacements do not reach the next.
void TestOvImagePicker::cleanup()
{
    PlatformServices::remove<FileDialogService>();
    ImagePickUtils::setCropper({});
}

void TestOvImagePicker::showsThePlaceholderUntilAPick()
{
    Fixture f;
    QCOMPARE(f.shownPath(), QStringLiteral("assets/images/img_book_cover_add.png"));
    QVERIFY(!f.hasClearButton());

    f.dialogs->choice = QStringLiteral("/home/writer/photo.png");
    f.clickPicture();
    // The path comes back through two coroutines, so the test waits for it; the size and source
    // file are then already recorded.
    QTRY_COMPARE(f.value.value(), QStringLiteral("/tmp/image/cropped.jpg"));
    QCOMPARE(lastCrop().width, 360);
    QCOMPARE(lastCrop().height, 480);
    QCOMPARE(lastCrop().file, QStringLiteral("/home/writer/photo.png"));
    QTRY_COMPARE(f.shownPath(), QStringLiteral("/tmp/image/cropped.jpg"));
    QVERIFY(f.hasClearButton());

    QWidget *clear = f.picker->findChild<QWidget *>(QStringLiteral("clear"));
    QTest::mouseClick(clear, Qt::LeftButton, {}, QPoint(13, 13));
    // Clearing empties the value at once, whereas the button and the picture may follow a moment
    // later.
    QCOMPARE(f.value.value(), QString());
    QTRY_VERIFY(!f.hasClearButton());
    QCOMPARE(f.shownPath(), QStringLiteral("assets/images/img_book_cover_add.png"));
}

void TestOvImagePicker::abandonedPicksKeepTheValue_data()
{
    QTest::addColumn<bool>("dialogCancelled");
    QTest::newRow("no file chosen") << true;
    QTest::newRow("crop cancelled") << false;
}

void TestOvImagePicker::abandonedPicksKeepTheValue()
{
    QFETCH(bool, dialogCancelled);
    Fixture f(QStringLiteral("/covers/old.jpg"));
    QVERIFY(f.hasClearButton());
    if (!dialogCancelled) {
        f.dialogs->choice = QStringLiteral("/home/writer/photo.png");
        // Only the crop is cancelled; the dialog still returns a file, so the pick gets as far as
        // the second step.
        lastCrop().cancel = true;
    }
    f.clickPicture();
    // Without proof that the dialog, and in the second row the cropper, was reached, an unchanged
    // value would say nothing.
    QTRY_COMPARE(f.dialogs->opened, 1);
    if (!dialogCancelled)
        QTRY_COMPARE(lastCrop().file, QStringLiteral("/home/writer/photo.png"));
    QCOMPARE(f.value.value(), QStringLiteral("/covers/old.jpg"));
    QVERIFY(f.hasClearButton());
}

/*
 * Tests the basic building blocks of the interface: text, container, image, icon, card, divider
 * and switch. Most tests build a widget from an options struct, send it mouse or hover events and
 * then ask it for the colour, cursor or value it would show, so few of them need a visible window.
 * Image loading may finish later, so those tests listen for the loaded signal or poll until the
 * picture is there. Dark colours are checked by placing a widget inside a theme scope, which
 * leaves the application theme alone.
 */
#include "test_ov_boxes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "core/utils/file_utils.h"
#include "widgets/ov_card/ov_card.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_divider/ov_divider.h"
#include "widgets/ov_image/ov_default_cache_manager.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_scope.h"
#include "widgets/ov_theme/ov_theme_utils.h"

// Both types are used as columns of test data, which QTest stores by meta type.
Q_DECLARE_METATYPE(OvTextOptions)
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

// Sends the enter or leave event directly, so hover can be tested without moving the real cursor.
void hoverOver(QWidget *widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

} // namespace

void TestOvBoxes::textPressLook_data()
{
    // The text colour a widget has when it sets none of its own; the first row expects it while
    // pressed.
    const QColor surrounding = QApplication::palette().color(QPalette::WindowText);
    QTest::addColumn<OvTextOptions>("options");
    QTest::addColumn<QColor>("pressedText");
    QTest::addColumn<std::optional<QColor>>("pressedBackground");
    QTest::addColumn<QColor>("releasedText");

    // With a press background but no press colour, the pressed text drops its own red for the
    // surrounding colour. Red comes back on release.
    QTest::newRow("press background without press colour")
        << OvTextOptions{.color = Qt::red, .backgroundColor = Qt::white, .pressBackgroundColor = Qt::gray}
        << surrounding << std::optional<QColor>(Qt::gray) << QColor(Qt::red);
    QTest::newRow("press colour") << OvTextOptions{.color = Qt::red, .pressColor = Qt::blue} << QColor(Qt::blue)
                                  << std::optional<QColor>() << QColor(Qt::red);
    // A tap handler alone changes nothing while pressed: the text stays red and no background
    // appears.
    QTest::newRow("tap only: no pressed look") << OvTextOptions{.color = Qt::red, .onTap = [] {}} << QColor(Qt::red)
                                               << std::optional<QColor>() << QColor(Qt::red);
}

void TestOvBoxes::textPressLook()
{
    QFETCH(OvTextOptions, options);
    QFETCH(QColor, pressedText);
    QFETCH(std::optional<QColor>, pressedBackground);
    QFETCH(QColor, releasedText);
    int taps = 0;
    QPointF tapUpAt;
    // Replaces the handler of the row, so a tap is counted in every row, including those that only
    // set colours. The counters are declared before the widget and so outlive it.
    options.onTap = [&] { ++taps; };
    options.onTapUp = [&](QPointF at) { tapUpAt = at; };
    OvText text(QStringLiteral("标签"), options);
    text.resize(80, 30);
    QVERIFY(text.isTappable());
    QCOMPARE(text.cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(&text, Qt::LeftButton, {}, QPoint(10, 12));
    QCOMPARE(text.currentTextColor(), pressedText);
    QCOMPARE(text.currentBackground(), pressedBackground);
    QTest::mouseRelease(&text, Qt::LeftButton, {}, QPoint(11, 13));
    QVERIFY(!text.isPressed());
    QCOMPARE(text.currentTextColor(), releasedText);
    QCOMPARE(taps, 1);
    // The position handed over is that of the release, not of the press at (10, 12).
    QCOMPARE(tapUpAt, QPointF(11, 13));

    // Colour alone makes a text neither tappable nor gives it the hand cursor.
    OvText still(QStringLiteral("不可点"), {.color = Qt::red});
    QVERIFY(!still.isTappable());
    QCOMPARE(still.cursor().shape(), Qt::ArrowCursor);
}

void TestOvBoxes::textHeightFitsItsLines()
{
    const QString longText = QString(QStringLiteral("江水东流，灯影摇晃。")).repeated(12);
    OvText text(longText, {.fontSize = 16, .maxLines = 2, .height = 1.5, .padding = QMargins(4, 6, 4, 6)});
    // Two lines of 16 * 1.5 = 24 make 48, and the padding of 6 above and 6 below brings it to 60.
    // The rest of the long text must not add to the height.
    QCOMPARE(text.heightForWidth(200), int(std::ceil(2 * 16 * 1.5)) + 12);
    OvText unlimited(longText, {.fontSize = 16, .height = 1.5});
    // Without a line limit the same text needs more than three lines at this width, that is more
    // than 72.
    QVERIFY(unlimited.heightForWidth(200) > 3 * 24);
    // A one-line text laid out at the width it asks for stays one line.
    OvText tag(QStringLiteral("可点的标签"), {.fontSize = 12, .padding = QMargins(10, 4, 10, 4), .onTap = [] {}});
    // The width asked for has to be rounded up: a fraction of a pixel too little would wrap the
    // last character and make the text taller than its hint.
    const QSize hint = tag.sizeHint();
    QCOMPARE(tag.heightForWidth(hint.width()), hint.height());
}

void TestOvBoxes::containerColours_data()
{
    QTest::addColumn<bool>("hoverColour");
    QTest::addColumn<bool>("pressColour");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QColor>("expected");
    // Hover is looked at before press, so a box that is both shows green. Blue appears only when
    // the pointer is not over it, and a state without a colour of its own falls back to white.
    QTest::newRow("hover wins over press") << true << true << true << true << QColor(Qt::green);
    QTest::newRow("pressed, not over") << true << true << false << true << QColor(Qt::blue);
    QTest::newRow("over, no hover colour") << false << true << true << false << QColor(Qt::white);
    QTest::newRow("at rest") << true << true << false << false << QColor(Qt::white);
}

void TestOvBoxes::containerColours()
{
    QFETCH(bool, hoverColour);
    QFETCH(bool, pressColour);
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(QColor, expected);
    OvContainerOptions options{.color = Qt::white, .onTap = [] {}};
    if (hoverColour)
        options.hoverColor = Qt::green;
    if (pressColour)
        options.pressColor = Qt::blue;
    OvContainer box(options);
    box.resize(60, 40);
    // The hover event comes before the press, as it would with a real pointer.
    if (hovered)
        hoverOver(&box, true);
    if (pressed)
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(box.currentBackground(), std::optional<QColor>(expected));
    if (pressed)
        QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(5, 5));
}

void TestOvBoxes::containerWithoutHandlersTracksNothing()
{
    // A press colour alone does not make the box interactive: it keeps the arrow cursor, ignores
    // the press and stays white. Full opacity needs no graphics effect, so none is installed.
    OvContainer plain({.color = Qt::white, .pressColor = Qt::blue, .opacity = 1.0});
    plain.resize(60, 40);
    QCOMPARE(plain.cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(&plain, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!plain.isPressed());
    QCOMPARE(plain.currentBackground(), std::optional<QColor>(Qt::white));
    QVERIFY(!plain.graphicsEffect());

    // A hover colour is enough for the hand cursor, even without a handler.
    OvContainer hoverOnly({.hoverColor = Qt::green});
    QCOMPARE(hoverOnly.cursor().shape(), Qt::PointingHandCursor);
    OvContainer faded({.opacity = 0.5});
    QVERIFY(faded.graphicsEffect());
    QWidget parent;
    // Showing a parent also shows its children unless they were hidden explicitly, so visible =
    // false has to hold against the show below.
    auto *hidden = new OvContainer({.height = 30, .visible = false}, &parent);
    parent.show();
    QVERIFY(!hidden->isVisible());
}

void TestOvBoxes::containerLongAndDoubleTaps()
{
    QStringList seen;
    OvContainer box({.onTap = [&] { seen << "tap"; },
        .onDoubleTap = [&] { seen << "double"; },
        .onLongPress = [&] { seen << "long"; }});
    box.resize(60, 40);
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(5, 5));
    // The button is still held here; polling keeps the event loop running until the long press is
    // reported.
    QTRY_COMPARE(seen, QStringList{"long"});
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(seen, QStringList{"long"}); // a long press is no tap
    QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
    // Asks only whether the double tap was reported, not whether taps came along with it.
    QVERIFY(seen.contains(QStringLiteral("double")));
}

void TestOvBoxes::imageFallsBackToThePlaceholder_data()
{
    QTest::addColumn<QString>("path");
    QTemporaryDir dir;
    QTest::newRow("empty path") << "";
    QTest::newRow("missing asset") << "assets/images/no_such_picture.png";
    QTest::newRow("missing file") << "/nowhere/cover.jpg";
    QTest::newRow("not a picture") << QStringLiteral(__FILE__);
    // A port nobody listens on: taken and released at once.
    QTcpServer probe;
    // Port 0 lets the system choose a free port, which is read back before closing.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QTest::newRow("unreachable address") << QStringLiteral("http://127.0.0.1:%1/cover.png").arg(port);
}

void TestOvBoxes::imageFallsBackToThePlaceholder()
{
    QFETCH(QString, path);
    QTemporaryDir cache;
    // The variable is set before the reset, so that a cache manager created afterwards finds the
    // temporary folder and not the user's own cache.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    OvDefaultCacheManager::resetInstance();
    // Starts with a picture that does load, so the test also shows that a failed path replaces it
    // with the placeholder.
    OvImage image(QStringLiteral("assets/icons/ic_common_reset.png"));
    QVERIFY(image.hasPicture());
    // Connected after the first picture and before setPath, so it counts just the new load, even
    // one that fails immediately.
    QSignalSpy loaded(&image, &OvImage::loaded);
    image.setPath(path);
    // Some paths fail at once and others only after a read or a connection attempt, hence the
    // polling. The argument of the signal tells whether the load succeeded.
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(loaded[0][0].toBool(), false);
    QVERIFY(image.isShowingPlaceholder());
    QCOMPARE(image.placeholderColor(), QColor(0xFFE8E8E8));

    // An image inside the scope takes its placeholder colour from the dark theme, while the one
    // outside showed the light grey.
    OvThemeScope dark(OvDarkTheme{});
    auto *inDark = new OvImage(path, &dark);
    QCOMPARE(inDark->placeholderColor(), QColor(0xFF333333));
    auto *custom = new QWidget;
    inDark->setPlaceholder(custom);
    dark.show();
    QTRY_VERIFY(custom->isVisible());
    // Done while the temporary folder still exists, as it is deleted on return.
    OvDefaultCacheManager::resetInstance();
}

void TestOvBoxes::imageLoadsLocalFilesAndAssets()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cover.png"));
    QImage picture(6, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(file));
    // Read on the worker pool; the picture comes in a moment later.
    OvImage local(file);
    QTRY_VERIFY(local.hasPicture());
    OvImage icon(QStringLiteral("assets/icons/ic_common_reset.png"));
    // Checked without waiting: an asset is there as soon as the image is constructed, unlike a
    // file from disk.
    QVERIFY(icon.hasPicture());

    // The box allows a scale of 60 / 6 = 10 across and 40 / 8 = 5 down. Fill stretches each side
    // on its own. Contain takes 5, giving 30 x 40 with 15 left over on each side. Cover takes 10,
    // giving 60 x 80 that sticks out by 20 above and below.
    QCOMPARE(OvImage::placement(QSizeF(6, 8), QRectF(0, 0, 60, 40), OvImage::Fit::Fill), QRectF(0, 0, 60, 40));
    QCOMPARE(OvImage::placement(QSizeF(6, 8), QRectF(0, 0, 60, 40), OvImage::Fit::Contain), QRectF(15, 0, 30, 40));
    QCOMPARE(OvImage::placement(QSizeF(6, 8), QRectF(0, 0, 60, 40), OvImage::Fit::Cover), QRectF(0, -20, 60, 80));
}

void TestOvBoxes::imageReadsOnlyRegularFilesOfAPicturesSize()
{
    QTemporaryDir dir;
    QImage picture(6, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));

    // A FIFO: a writer stands by to hand over a picture as soon as anybody opens it for reading, so a read
    // that opens it at all would end up showing that picture.
    const QString fifo = dir.filePath(QStringLiteral("cover.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        while (!stop) {
            // With O_NONBLOCK, opening a FIFO for writing fails at once while nobody reads it. The
            // loop can then look at stop every 5 ms; a blocking open would hang here and the join
            // below would never return.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                const ssize_t written = ::write(fd, png.constData(), size_t(png.size()));
                Q_UNUSED(written);
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // Stopped however the test ends, a failed check included.
    const auto stopWriter = qScopeGuard([&] {
        stop = true;
        writer.join();
    });
    // A picture file beyond the limit (a hole after a real picture, so it costs no disk).
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    QVERIFY(picture.save(huge));
    // One byte over the limit, the smallest size that has to be refused. The start of the file is
    // still a valid picture, so only the size can rule it out.
    QVERIFY(QFile::resize(huge, FileUtils::maxPictureBytes + 1));
    const QString folder = dir.filePath(QStringLiteral("folder.png"));
    QVERIFY(QDir().mkpath(folder));

    // The three made here are named .png, so the ending cannot be what rejects them. /dev/zero
    // never ends, so reading it to the end would not finish.
    for (const QString &path : {fifo, huge, folder, QStringLiteral("/dev/zero")}) {
        OvImage image;
        QSignalSpy loaded(&image, &OvImage::loaded);
        image.setPath(path);
        // Even a refused path has to report back exactly once, or a caller waiting for the signal
        // would wait forever.
        QTRY_COMPARE(loaded.size(), 1);
        QVERIFY2(!loaded[0][0].toBool(), qPrintable(path));
        QVERIFY(image.isShowingPlaceholder());
    }
}

void TestOvBoxes::svgTint()
{
    OvSvg own(QStringLiteral("assets/icons/ic_common_clear.png"));
    // No size was given, so this is the default.
    QCOMPARE(own.size(), QSize(24, 24));
    const QImage plain = own.grab().toImage();
    QCOMPARE(plain.pixelColor(12, 12), QColor(Qt::white)); // the white cross keeps its colour
    OvSvg tinted(QStringLiteral("assets/icons/ic_common_clear.png"), QColor(Qt::red), 30, 30);
    QCOMPARE(tinted.size(), QSize(30, 30));
    const QImage red = tinted.grab().toImage();
    // The same central point that was white without a tint. The tint replaces the colours of the
    // icon and does not mix with them, and the next check finds red near the top edge as well.
    QCOMPARE(red.pixelColor(15, 15).rgb(), QColor(Qt::red).rgb());
    QCOMPARE(red.pixelColor(15, 4).rgb(), QColor(Qt::red).rgb());
}

void TestOvBoxes::cardDividersAndTitle()
{
    OvCard one(QString(), false, {new QWidget});
    // The card is not shown in this test, so its content is built explicitly before anything is
    // counted.
    one.ensureBuilt();
    QCOMPARE(one.dividerCount(), 0);
    QVERIFY(one.findChildren<OvText *>().isEmpty());

    OvCard three(QStringLiteral("段首缩进"), true, {new QWidget, new QWidget, new QWidget});
    three.ensureBuilt();
    // Dividers go between the children only, so three children have two and a single child has
    // none.
    QCOMPARE(three.dividerCount(), 2);
    const QList<OvText *> titles = three.findChildren<OvText *>();
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles[0]->text(), QStringLiteral("段首缩进"));
    // The true passed to the constructor gives the title the danger colour.
    QCOMPARE(titles[0]->options().color, std::optional<QColor>(OvThemeUtils::appTheme().value().danger));
    const QList<OvDivider *> lines = three.findChildren<OvDivider *>();
    QCOMPARE(lines[0]->lineColor(), OvThemeUtils::appTheme().value().dividerE8);

    OvDivider plain;
    // On its own a divider takes borderF4; inside the card it was given dividerE8.
    QCOMPARE(plain.lineColor(), OvThemeUtils::appTheme().value().borderF4);
}

void TestOvBoxes::switchShowsTheGivenValue()
{
    QList<bool> asked;
    // This handler only notes the request. The switch must not flip by itself: it shows the value
    // it was given until somebody calls setValue.
    OvSwitch refusing(false, [&](bool wanted) { asked << wanted; });
    refusing.show();
    QTest::mouseClick(&refusing, Qt::LeftButton);
    QCOMPARE(asked, QList<bool>{true});
    QVERIFY(!refusing.value());

    OvSwitch *accepting = nullptr;
    // The handler captures the pointer by reference, so the variable has to exist before the
    // switch is made. It is read only on the click, when it is already set.
    accepting = new OvSwitch(false, [&](bool wanted) { accepting->setValue(wanted); });
    // The switch has no parent, so it is deleted through this pointer even if a check fails.
    std::unique_ptr<OvSwitch> owner(accepting);
    QTest::mouseClick(accepting, Qt::LeftButton);
    QVERIFY(accepting->value());
    QCOMPARE(accepting->trackColor(), OvThemeUtils::appTheme().value().theme);

    OvThemeScope dark(OvDarkTheme{});
    auto *off = new OvSwitch(false, {}, &dark);
    QCOMPARE(off->trackColor(), QColor(0xFF555555));
    // Inside the dark scope the switch is also drawn slightly transparent.
    QCOMPARE(off->opacity(), 0.9);
}

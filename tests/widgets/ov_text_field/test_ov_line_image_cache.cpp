#include "test_ov_line_image_cache.h"

#include <cmath>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "support/test_env.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_text_field/ov_line_image_cache.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

// How the field and what lies behind it look.
struct Look
{
    OvTextStyle style{.fontSize = 16, .color = QColor(0xFF222222), .height = 1.8};
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor backdropFrom = QColor(0xFFFFFFFF);
    QColor backdropTo = QColor(0xFFE6DCC8);
    bool striped = true;
    QSize size = QSize(330, 260);
};

// A gradient crossed by translucent stripes, so that glyph edges fall on many colours, painted behind the field's
// transparent view as the editor paints its background.
class Backdrop final : public QWidget
{
public:
    QColor from;
    QColor to;
    bool striped = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.fillRect(rect(), gradient);
        if (!striped)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(to.lightness() > 128 ? QColor(40, 90, 160, 50) : QColor(230, 190, 120, 60));
        const qreal h = height();
        for (qreal x = -h; x < width(); x += 37.5)
            painter.drawPolygon(QPolygonF({{x, 0}, {x + 11, 0}, {x + 11 + h, h}, {x + h, h}}));
    }
};

const QString prose = QStringLiteral("　　夜色沉沉，江面上只剩一盏孤灯随波起伏，远处的山影一层淡过一层。");

// Paragraphs of many lengths, some wrapped over several lines, and an empty one.
QString sampleText(int paragraphs = 12)
{
    QStringList out;
    for (int i = 0; i < paragraphs; ++i)
        out << prose.left(8 + (i * 7) % prose.size()) + prose.repeated(i % 3);
    out.insert(2, QString());
    return out.join(u'\n');
}

// The field over its backdrop, set off the window's corner; another widget holds the focus, so no caret (which
// blinks) is drawn.
struct Scene
{
    Backdrop window;
    OvTextEditingController controller;
    OvTextField *field = nullptr;
    Look look;

    Scene(const QString &text, const Look &initial)
        : controller(text)
    {
        field = new OvTextField(&controller, &window);
        // The bars' handles would show how far the layout has got, not the text.
        edit()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *focus = new QWidget(&window);
        focus->setFocusPolicy(Qt::StrongFocus);
        focus->setGeometry(0, 0, 1, 1);
        // Given before the window shows: a field that takes the focus puts its caret at the end and scrolls there.
        focus->setFocus();
        setLook(initial);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grab();
    }

    void setLook(const Look &next)
    {
        look = next;
        window.from = next.backdropFrom;
        window.to = next.backdropTo;
        window.striped = next.striped;
        field->setTextStyle(next.style);
        field->setTextAlign(next.alignment);
        window.resize(next.size);
        field->setGeometry(QRect(QPoint(7, 5), next.size - QSize(14, 10)));
        window.update();
    }

    OvPlainTextEdit *edit() const { return field->edit(); }
    // A key press shows the caret even in a field without the focus; its blinking is no business of these tests.
    void hideCaret()
    {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(edit(), &out);
    }
    OvLineImageCache *cache() const { return edit()->findChild<OvLineImageCache *>(); }
    QScrollBar *scrollBar() const { return edit()->verticalScrollBar(); }

    // Lays out every paragraph, so that a scroll value names the same line in two fields with the same text.
    void layOutAll()
    {
        QTextDocument *document = controller.document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            document->documentLayout()->blockBoundingRect(block);
        QCoreApplication::processEvents();
    }

    QImage grab()
    {
        QCoreApplication::processEvents();
        return window.grab().toImage();
    }

    // The scene drawn the way it was drawn before images of lines were kept: every line straight onto the window.
    QImage grabDirect()
    {
        cache()->setEnabled(false);
        const QImage out = grab();
        cache()->setEnabled(true);
        return out;
    }
};

using Step = std::function<void(Scene &)>;

Look plainLook(Look look = Look())
{
    look.backdropTo = look.backdropFrom;
    look.striped = false;
    return look;
}

// Whether this screen's glyphs come coloured per subpixel, as a desktop set up for LCD screens draws them (the
// module's second run sets fontconfig up so). An image is only ever given grey glyphs.
bool glyphsColouredPerSubpixel()
{
    static const bool coloured = [] {
        QLabel label(QStringLiteral("夜色沉沉 Night"));
        label.setStyleSheet(QStringLiteral("background: white; color: black"));
        label.resize(200, 40);
        const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                    return true;
            }
        }
        return false;
    }();
    return coloured;
}

// Whether the field keeps images of its lines here: not where glyphs come coloured per subpixel, nor at a device
// pixel ratio that puts viewport pixels between device pixels.
bool linesAreKept()
{
    const qreal ratio = qApp->devicePixelRatio();
    return !glyphsColouredPerSubpixel() && ratio == std::floor(ratio);
}

QString fileNameOf(QString name)
{
    return name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
}

void saveForLooking(const QImage &image, const QString &name)
{
    image.save(QDir(TestEnv::outputDir(QStringLiteral("ov_text_field"))).filePath(fileNameOf(name) + ".png"));
}

// Pixel for pixel; on a difference both images and a map of the differing pixels go to the test output.
bool sameImages(const QImage &actual, const QImage &expected, const QString &name, QByteArray *message)
{
    if (actual == expected)
        return true;
    if (actual.size() != expected.size()) {
        *message = "the images differ in size";
        return false;
    }
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    QImage map(e.size(), QImage::Format_ARGB32);
    map.fill(Qt::white);
    int differing = 0;
    for (int y = 0; y < e.height(); ++y) {
        for (int x = 0; x < e.width(); ++x) {
            if (a.pixel(x, y) != e.pixel(x, y)) {
                ++differing;
                map.setPixel(x, y, qRgb(220, 0, 0));
            }
        }
    }
    const QString file = fileNameOf(name);
    const QDir out(TestEnv::outputDir(QStringLiteral("ov_text_field")));
    a.save(out.filePath(file + QStringLiteral("-cached.png")));
    e.save(out.filePath(file + QStringLiteral("-direct.png")));
    map.save(out.filePath(file + QStringLiteral("-difference.png")));
    *message = QStringLiteral("%1 pixels differ, see %2-*.png in %3").arg(differing).arg(file, out.path()).toUtf8();
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Look)
Q_DECLARE_METATYPE(Step)

#define COMPARE_IMAGES(actual, expected, name)                                                                         \
    do {                                                                                                               \
        QByteArray message;                                                                                            \
        QVERIFY2(sameImages(actual, expected, QString::fromUtf8(QTest::currentDataTag()) + (name), &message),          \
            message.constData());                                                                                      \
    } while (false)

void TestOvLineImageCache::linesLookAsDrawnDirectly_data()
{
    QTest::addColumn<Look>("look");
    // Paragraphs shown before the sample.
    QTest::addColumn<QString>("extra");

    const Look light;
    QTest::newRow("dark text on a light backdrop") << light << QString();
    Look dark;
    dark.style.color = QColor(0xFFD8D2C4);
    dark.backdropFrom = QColor(0xFF16181D);
    dark.backdropTo = QColor(0xFF3C3024);
    QTest::newRow("light text on a dark backdrop") << dark << QString();
    Look translucent = dark;
    translucent.style.color = QColor(0x99FFFFFF);
    QTest::newRow("translucent text") << translucent << QString();
    Look large;
    large.style.fontSize = 38;
    large.alignment = Qt::AlignHCenter;
    large.size = QSize(420, 360);
    QTest::newRow("large centred text") << large << QString();
    Look outlines = large;
    outlines.style.fontSize = 74;
    outlines.alignment = Qt::AlignLeft;
    QTest::newRow("glyphs too large for the glyph cache") << outlines << QString();
    Look tight;
    tight.style.height = 1.0;
    tight.alignment = Qt::AlignRight;
    QTest::newRow("tight pitch, right aligned") << tight << QString();
    Look decorated;
    decorated.style.fontWeight = 700;
    decorated.style.italic = true;
    decorated.style.underline = true;
    decorated.style.letterSpacing = 1.3;
    QTest::newRow("bold italic underlined, spaced") << decorated << QString();
    // The looks of the weight steps: a hairline shadow, and the inner blur of the thin step.
    Look shadowed;
    shadowed.style.shadows = {OvTextShadow{QColor(0xFF222222), QPointF(0.4, 0.1), 0}};
    QTest::newRow("shadowed") << shadowed << QString();
    Look thinned;
    thinned.style.color.reset();
    thinned.style.foreground = OvTextForeground{QColor(0xFF222222), 0.16};
    QTest::newRow("thinned") << thinned << QString();
    QTest::newRow("other scripts") << light
                                   << QStringLiteral(
                                          "Café crème, naïve ĉ̌ x̃ — a\tb\tc 12.5%\nภาษาไทย ทดสอบ हिन्दी परीक्षण 한국어 😀🌙"
                                          "\nمرحبا بالعالم abc ١٢٣\nשלום עולם\n");
}

void TestOvLineImageCache::linesLookAsDrawnDirectly()
{
    QFETCH(Look, look);
    QFETCH(QString, extra);
    Scene scene(extra + sampleText(), look);
    const QImage direct = scene.grabDirect();
    const QImage rendered = scene.grab();
    QVERIFY(scene.cache()->lineCount() > 0 || !linesAreKept());
    const int drawn = scene.cache()->renderedCount();
    const QImage reused = scene.grab();
    QCOMPARE(scene.cache()->renderedCount(), drawn);
    saveForLooking(rendered, QStringLiteral("line-images-%1").arg(QString::fromUtf8(QTest::currentDataTag())));
    COMPARE_IMAGES(rendered, direct, QStringLiteral(" drawn into images"));
    COMPARE_IMAGES(reused, direct, QStringLiteral(" blitted again"));

    // One line down over a plain backdrop, where what lies beneath a line is the same wherever it goes: every
    // line kept moves by a pitch that is no whole number of pixels and is copied to its new place.
    Scene still(extra + sampleText(), plainLook(look));
    still.scrollBar()->setValue(1);
    const QImage moved = still.grab();
    COMPARE_IMAGES(moved, still.grabDirect(), QStringLiteral(" moved"));
}

void TestOvLineImageCache::changedLinesNeverShowStale_data()
{
    QTest::addColumn<Step>("change");
    // Brings the fresh field into the same state where the text alone does not.
    QTest::addColumn<Step>("replay");

    const Step none = [](Scene &) {};
    const auto typeAt = [](int position, const QString &text) {
        return [=](Scene &s) {
            s.controller.setSelection(position, position);
            KitTest::sendCommit(s.edit(), text);
        };
    };
    const auto restyle = [](const std::function<void(Look &)> &edit) {
        return [=](Scene &s) {
            Look look = s.look;
            edit(look);
            s.setLook(look);
        };
    };
    const auto blockStart
        = [](Scene &s, int number) { return s.controller.document()->findBlockByNumber(number).position(); };

    QTest::newRow("typed in a paragraph") << Step(typeAt(40, QStringLiteral("雪"))) << none;
    QTest::newRow("typed until the paragraph gains a line")
        << Step(typeAt(30, QStringLiteral("风吹过山岗，").repeated(3))) << none;
    QTest::newRow("deleted a character") << Step([](Scene &s) {
        s.controller.setSelection(41, 41);
        QTest::keyClick(s.edit(), Qt::Key_Backspace);
    }) << none;
    QTest::newRow("joined two paragraphs") << Step([=](Scene &s) {
        const int start = blockStart(s, 4);
        s.controller.setSelection(start, start);
        QTest::keyClick(s.edit(), Qt::Key_Backspace);
    }) << none;
    QTest::newRow("replaced a paragraph") << Step([=](Scene &s) {
        const QTextBlock block = s.controller.document()->findBlockByNumber(5);
        s.controller.setSelection(block.position(), block.position() + block.length() - 1);
        KitTest::sendCommit(s.edit(), QStringLiteral("　　换了一段更短的话。"));
    }) << none;
    QTest::newRow("program wrote another text")
        << Step([](Scene &s) { s.controller.setText(sampleText(20).mid(5)); }) << none;
    QTest::newRow("resized") << Step(restyle([](Look &l) { l.size = QSize(290, 300); })) << none;
    QTest::newRow("font size") << Step(restyle([](Look &l) { l.style.fontSize = 18; })) << none;
    QTest::newRow("colour") << Step(restyle([](Look &l) { l.style.color = QColor(0xFF1F6FB2); })) << none;
    QTest::newRow("pitch") << Step(restyle([](Look &l) { l.style.height = 2.3; })) << none;
    QTest::newRow("alignment") << Step(restyle([](Look &l) { l.alignment = Qt::AlignHCenter; })) << none;
    QTest::newRow("weight") << Step(restyle([](Look &l) { l.style.fontWeight = 700; })) << none;
    QTest::newRow("justified, then a little wider") << Step([=](Scene &s) {
        restyle([](Look &l) { l.alignment = Qt::AlignJustify; })(s);
        s.grab();
        restyle([](Look &l) { l.size.rwidth() += 3; })(s);
    }) << none;
    QTest::newRow("scrolled") << Step([](Scene &s) { s.scrollBar()->setValue(5); }) << none;
    QTest::newRow("scrolled, then typed") << Step([=](Scene &s) {
        s.scrollBar()->setValue(4);
        s.grab();
        typeAt(s.edit()->cursorForPosition(QPoint(60, 100)).position(), QStringLiteral("月"))(s);
    }) << none;
    const Step compose = [=](Scene &s) {
        s.controller.setSelection(60, 60);
        KitTest::sendPreedit(s.edit(), QStringLiteral("xue"));
    };
    QTest::newRow("composing") << compose << compose;
    QTest::newRow("composition committed") << Step([=](Scene &s) {
        compose(s);
        s.grab();
        KitTest::sendCommit(s.edit(), QStringLiteral("雪"));
    }) << none;
    const Step select = [](Scene &s) { s.controller.setSelection(20, 75); };
    QTest::newRow("selected") << select << select;
    QTest::newRow("selection cleared") << Step([=](Scene &s) {
        select(s);
        s.grab();
        s.controller.setSelection(75, 75);
    }) << none;
}

void TestOvLineImageCache::changedLinesNeverShowStale()
{
    QFETCH(Step, change);
    QFETCH(Step, replay);
    // A plain backdrop: an image is then kept wherever its line goes, so nothing but its key keeps it right.
    Scene scene(sampleText(30), plainLook());
    QVERIFY(scene.cache()->lineCount() > 0 || !linesAreKept());
    change(scene);
    scene.hideCaret();
    // The first paint after the change, against the same field drawn without images.
    const QImage first = scene.grab();
    COMPARE_IMAGES(first, scene.grabDirect(), QStringLiteral(" first paint"));

    // Against a field made afresh in the same state. A scroll value counts lines of the paragraphs laid out so
    // far, so both lay out every paragraph first.
    scene.layOutAll();
    const QImage shown = scene.grab();
    Scene fresh(scene.controller.text(), scene.look);
    fresh.layOutAll();
    fresh.scrollBar()->setValue(scene.scrollBar()->value());
    QCOMPARE(fresh.scrollBar()->value(), scene.scrollBar()->value());
    replay(fresh);
    fresh.hideCaret();
    COMPARE_IMAGES(shown, fresh.grab(), QStringLiteral(" fresh field"));
}

void TestOvLineImageCache::linesThatOnlyMoveAreNotDrawnAgain()
{
    if (!linesAreKept())
        QSKIP("no line is kept here");
    // Over a plain backdrop, as the editor's default look: what lies beneath a line is the same wherever it goes.
    Scene scene(sampleText(30), plainLook());
    OvLineImageCache *cache = scene.cache();
    QWidget *view = scene.edit()->viewport();
    view->repaint();
    QVERIFY(cache->lineCount() > 6);

    // An empty paragraph after the first moves every line below it down by a pitch of 27.36 pixels.
    const int end = scene.controller.document()->firstBlock().length() - 1;
    scene.controller.setSelection(end, end);
    int drawn = cache->renderedCount();
    QTest::keyClick(scene.edit(), Qt::Key_Return);
    view->repaint();
    QCOMPARE(cache->renderedCount(), drawn);

    // A line further down: one line comes into view at the bottom, the others move up.
    scene.scrollBar()->setValue(1);
    view->repaint();
    QVERIFY2(cache->renderedCount() - drawn <= 1, QByteArray::number(cache->renderedCount() - drawn));
    scene.hideCaret();
    COMPARE_IMAGES(scene.grab(), scene.grabDirect(), QStringLiteral("scrolled"));
}

void TestOvLineImageCache::keepsAboutOneScreen()
{
    if (!linesAreKept())
        QSKIP("no line is kept here");
    Scene scene(sampleText(200), Look());
    OvLineImageCache *cache = scene.cache();
    const QSize view = scene.edit()->viewport()->size();
    // The lines partly on screen, and the one above them whose box reaches into the view.
    const int onScreen = int(std::ceil(view.height() / scene.field->linePitch())) + 2;
    QVERIFY(scene.scrollBar()->maximum() > 100);
    for (int value = 0; value <= scene.scrollBar()->maximum(); value += 9) {
        scene.scrollBar()->setValue(value);
        scene.grab();
        QVERIFY2(cache->lineCount() <= onScreen, QByteArray::number(cache->lineCount()));
        // Each image and what lay beneath it, from boxes about as high as the glyphs.
        const qreal ratio = scene.edit()->devicePixelRatio();
        QVERIFY2(cache->byteCount() <= 2 * qsizetype(view.width() + 16) * view.height() * 4 * ratio * ratio,
            QByteArray::number(cache->byteCount()));
    }
}

void TestOvLineImageCache::plainLinesAreCopiedFromGlyphStamps_data()
{
    QTest::addColumn<Look>("look");
    // Whether the lines must come from stamps; else only that they look as drawn (where they do not come out the
    // same from stamps, as with letter spacing at a pixel ratio of 3, they are drawn).
    QTest::addColumn<bool>("stamped");
    QTest::newRow("dark text on white") << plainLook() << true;
    Look dark;
    dark.style.color = QColor(0xFFD8D2C4);
    dark.backdropFrom = QColor(0xFF16181D);
    QTest::newRow("light text on a dark colour") << plainLook(dark) << true;
    Look translucent = dark;
    translucent.style.color = QColor(0x99FFFFFF);
    QTest::newRow("translucent text") << plainLook(translucent) << true;
    Look spaced;
    spaced.style.letterSpacing = 0.7;
    spaced.style.fontSize = 19;
    spaced.alignment = Qt::AlignRight;
    QTest::newRow("spaced, right aligned") << plainLook(spaced) << false;
    // A shadowed look is drawn, never stamped, and looks the same after typing.
    Look shadowed;
    shadowed.style.shadows = {OvTextShadow{QColor(0xFF222222), QPointF(0.4, 0.1), 0}};
    QTest::newRow("shadowed") << plainLook(shadowed) << false;
}

void TestOvLineImageCache::plainLinesAreCopiedFromGlyphStamps()
{
    if (!linesAreKept())
        QSKIP("no line is kept here");
    QFETCH(Look, look);
    QFETCH(bool, stamped);
    Scene scene(prose.repeated(3) + u'\n' + sampleText(), look);
    OvLineImageCache *cache = scene.cache();
    // The glyphs' stamps are made once the view is idle; until then lines are drawn.
    QTRY_VERIFY(!cache->hasGlyphsToRender());
    // Typed into, so that the lines after the caret move on by a character and are put together again.
    for (const int at : {3, 40, 75}) {
        const int before = cache->stampedCount();
        scene.controller.setSelection(at, at);
        KitTest::sendCommit(scene.edit(), QStringLiteral("灯"));
        scene.hideCaret();
        const QImage typed = scene.grab();
        QVERIFY(!stamped || cache->stampedCount() > before);
        COMPARE_IMAGES(typed, scene.grabDirect(), QStringLiteral(" typed at %1").arg(at));
    }
}

void TestOvLineImageCache::memoryOfGoneLinesIsReused()
{
    if (!linesAreKept())
        QSKIP("no line is kept here");
    // One long paragraph of ideographs alone, no two lines alike, over a plain backdrop: a character typed at its
    // start moves every line on screen on by a character.
    QString ideographs;
    for (int i = 0; i < 1200; ++i)
        ideographs += QChar(0x4E00 + (i * 7919) % 3000);
    Scene scene(ideographs, plainLook());
    OvLineImageCache *cache = scene.cache();
    QWidget *view = scene.edit()->viewport();
    view->repaint();
    const int onScreen = cache->lineCount();
    QVERIFY(onScreen > 6);
    // Memory for as many lines again, twice, is made ready once the view is idle.
    QTRY_VERIFY(cache->spareByteCount() >= cache->byteCount());
    const qsizetype held = cache->byteCount() + cache->spareByteCount();
    scene.controller.setSelection(0, 0);
    for (int i = 0; i < 3; ++i) {
        const int drawn = cache->renderedCount();
        KitTest::sendCommit(scene.edit(), QStringLiteral("夜"));
        view->repaint();
        QVERIFY2(cache->renderedCount() - drawn >= onScreen - 1, QByteArray::number(cache->renderedCount() - drawn));
        // The new lines were drawn into the memory of the lines they replaced.
        QVERIFY2(cache->byteCount() + cache->spareByteCount() <= held + held / 8,
            QByteArray::number(cache->byteCount() + cache->spareByteCount()) + " against " + QByteArray::number(held));
    }
    // What that memory held before never shows.
    scene.hideCaret();
    COMPARE_IMAGES(scene.grab(), scene.grabDirect(), QString());
    scene.edit()->hide();
    QCOMPARE(cache->spareByteCount(), 0);
}

void TestOvLineImageCache::subpixelGlyphsAreDrawnDirectly()
{
    if (!glyphsColouredPerSubpixel())
        QSKIP("this screen's glyphs are grey; the module's second run colours them per subpixel");
    // A paragraph of several lines first: the lines after the one compared are drawn directly too.
    Scene scene(prose.repeated(4) + u'\n' + sampleText(), Look());
    // A new style is compared again at its first paint.
    Look look = scene.look;
    look.style.color = QColor(0xFF1F6FB2);
    scene.setLook(look);
    scene.edit()->viewport()->repaint();
    QCOMPARE(scene.cache()->lineCount(), 0);
    const QImage shown = scene.grab();
    QCOMPARE(scene.cache()->lineCount(), 0);
    COMPARE_IMAGES(shown, scene.grabDirect(), QString());
}

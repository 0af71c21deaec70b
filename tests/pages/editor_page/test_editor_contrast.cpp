#include "test_editor_contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include "core/services/orientation_utils.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/utils/contrast_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "desktop/editor_title_bar_desktop.h"
#include "editor_fixture.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/catalog_list_view.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/catalog_row_painter.h"
#include "pages/catalog_view/catalog_view.h"
#include "pages/editor_page/editor_bg.h"
#include "pages/editor_page/editor_bg_effects.h"
#include "pages/editor_page/editor_tag_arrow_button.h"
#include "pages/editor_page/find_replace_bar.h"
#include "pages/editor_page/ov_editor.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_windows_control_bar.h"

namespace {

// WCAG: normal text needs 4.5 to 1; a sliver of the box (anti-aliased edges of a picture's shapes) may fall short.
constexpr double wantedRatio = 4.5;
// Icons and other shapes that are not text.
constexpr double iconRatio = 3.0;
constexpr double allowedShare = 0.001;

const QString prose = QStringLiteral(
    "　　雨是从傍晚开始下的，先是疏疏落落几点，打在青石板上，留下铜钱大小的印子；后来便连成了线，把整条街都罩进一片灰白"
    "里。"
    "客栈的伙计早早上了门板，只留一扇小窗，透出一点昏黄的灯光。\n"
    "　　沈先生坐在窗边，面前一壶冷茶，一本翻了一半的旧书。他不看书，只看窗外的雨，看雨水顺着屋檐淌下来，在檐下积成一汪"
    "一汪的水洼。"
    "有人撑着伞从街那头走过来，脚步很轻，像是怕踩碎了水里的灯影。\n"
    "　　“先生还不歇息？”伙计端着一盏油灯过来，替他添了茶。\n"
    "　　“再等一等。”沈先生说，“今夜有客。”\n"
    "　　伙计不敢多问，退到柜台后面打盹去了。雨声渐渐大了，远处的河上传来船家的号子，一声长，一声短，被风吹得七零八落。"
    "沈先生把书合上，用指节轻轻叩着桌面，一下，两下，三下，正合着那号子的拍子。\n"
    "　　约莫过了一炷香的工夫，门外果然响起了叩门声。");

double luminance(QRgb rgb)
{
    return ContrastUtils::luminance(rgb);
}

struct Contrast
{
    double lowest = 0;
    double median = 0;
    double shareBelow = 0;
};

// A translucent text colour is measured as it shows over each pixel.
Contrast measure(const QImage &ground, const QRect &box, QColor text, double wanted = wantedRatio)
{
    const double alpha = text.alphaF();
    const double opaque = luminance(text.rgb());
    std::vector<float> ratios;
    ratios.reserve(size_t(box.width()) * size_t(box.height()));
    qsizetype below = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(ground.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const double lb = luminance(row[x]);
            const double lt
                = alpha >= 1 ? opaque : luminance(ContrastUtils::blend(QColor::fromRgb(row[x]), text, alpha).rgb());
            const double ratio = (std::max(lt, lb) + 0.05) / (std::min(lt, lb) + 0.05);
            ratios.push_back(float(ratio));
            if (ratio < wanted)
                ++below;
        }
    }
    Contrast c;
    if (ratios.empty())
        return c;
    auto middle = ratios.begin() + qsizetype(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    c.median = *middle;
    c.lowest = *std::min_element(ratios.begin(), ratios.end());
    c.shareBelow = double(below) / double(ratios.size());
    return c;
}

// One thing drawn on a bar: where (in the page), the widget hidden to see what lies under it, the colour it is
// drawn in, the ratio it needs, and the tint it lies on (the current tab's box), if any.
struct BarPart
{
    QString name;
    QRect box;
    QPointer<QWidget> widget;
    QColor colour;
    double wanted = wantedRatio;
    QColor under;
};

// The widget's rect (or a rect inside it) in the page, cut to the widget that clips it.
QRect boxIn(const QWidget *page, const QWidget *widget, const QRect &local, const QWidget *clip)
{
    const QRect box(widget->mapTo(page, local.topLeft()), local.size());
    return clip ? box.intersected(QRect(clip->mapTo(page, QPoint(0, 0)), clip->size())) : box;
}

// Everything written or drawn on the tab strip, the title bar, the find bar and the bottom bar, with the colours
// the widgets draw in.
QList<BarPart> barParts(const QWidget *page, const QString &currentTab)
{
    QList<BarPart> parts;
    const auto add = [&](const QString &name, QWidget *widget, QRect local, const QWidget *clip, QColor colour,
                         double wanted, QColor under = {}) {
        if (!widget || !widget->isVisible())
            return;
        const QRect box = boxIn(page, widget, local.isNull() ? widget->rect() : local, clip);
        if (!box.isEmpty())
            parts.append({name, box, widget, colour, wanted, under});
    };
    const QWidget *titleBar = page->findChild<QWidget *>(QStringLiteral("editorTitleBar"));
    for (EditorTitleBarButton *button : page->findChildren<EditorTitleBarButton *>()) {
        const QColor ink = OvThemeUtils::getColors(button).text33;
        if (!button->labelRect().isEmpty())
            add(QStringLiteral("title bar label ") + button->accessibleName(), button,
                button->labelRect().toAlignedRect(), titleBar, ink, wantedRatio);
        if (!button->iconRect().isEmpty())
            add(QStringLiteral("title bar icon ") + button->accessibleName(), button,
                button->iconRect().toAlignedRect(), titleBar, ink, iconRatio);
    }
    const QWidget *tabBar = page->findChild<QWidget *>(QStringLiteral("editorTabBar"));
    const QWidget *tabScroll = page->findChild<QWidget *>(QStringLiteral("editorTabScroll"));
    for (QWidget *tab : page->findChildren<QWidget *>()) {
        if (!tab->objectName().startsWith(QStringLiteral("editorTab_")))
            continue;
        const OvBaseTheme c = OvThemeUtils::getColors(tab);
        const bool current = tab->objectName() == QStringLiteral("editorTab_") + currentTab;
        add(QStringLiteral("tab"), tab, {}, tabScroll, c.text33, wantedRatio, current ? c.selectedBg : QColor());
    }
    for (EditorTagArrowButton *arrow : page->findChildren<EditorTagArrowButton *>())
        add(QStringLiteral("tab list arrow"), arrow, {}, tabBar, OvThemeUtils::getColors(tabBar).text33, iconRatio);
    for (const char *name : {"windowMinimize", "windowMaximize", "windowClose"}) {
        auto *button = page->findChild<QWidget *>(QLatin1String(name));
        const OvBaseTheme c = button ? OvThemeUtils::getColors(button) : OvBaseTheme();
        add(QLatin1String(name), button, {}, tabBar, c.isDark ? c.titleBarText : c.text33, iconRatio);
    }
    if (auto *field = page->findChild<OvTextField *>(QStringLiteral("findField")))
        add(QStringLiteral("find field"), field, {}, nullptr, field->edit()->palette().color(QPalette::Text),
            wantedRatio);
    if (auto *counter = page->findChild<QWidget *>(QStringLiteral("findCounter")))
        add(QStringLiteral("find counter"), counter, {}, nullptr, counter->palette().color(QPalette::WindowText),
            wantedRatio);
    for (QWidget *icon : page->findChildren<QWidget *>(QStringLiteral("findBarFieldIcon")))
        add(QStringLiteral("find field icon"), icon, {}, nullptr, OvThemeUtils::getColors(icon).text99, iconRatio);
    for (const char *name : {"findToggleReplace", "findNext", "findPrev", "findClose"}) {
        auto *button = page->findChild<QWidget *>(QLatin1String(name));
        add(QLatin1String(name), button, {}, nullptr, button ? OvThemeUtils::getColors(button).text33 : QColor(),
            iconRatio);
    }
    if (auto *count = page->findChild<QWidget *>(QStringLiteral("editorWordCount")))
        add(QStringLiteral("word count"), count, {}, nullptr, count->palette().color(QPalette::WindowText),
            wantedRatio);
    return parts;
}

// Until the background view has the frame of what it shows now, composed on the worker pool.
void waitForFrame(EditorBg *background)
{
    QElapsedTimer waited;
    waited.start();
    while (!background->isFrameReady() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

// Pictures made here keep a tenth of the window's pixels: enough to see the text and the picture under it.
QImage small(const QImage &shot)
{
    return shot.scaled(shot.size() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Side by side, with the case written under each.
QImage sheet(const QList<std::pair<QString, QImage>> &tiles, int columns)
{
    if (tiles.isEmpty())
        return {};
    const QSize tile = tiles.first().second.size() + QSize(8, 24);
    const int rows = int((tiles.size() + columns - 1) / columns);
    QImage out(QSize(tile.width() * columns, tile.height() * rows), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    for (int i = 0; i < tiles.size(); ++i) {
        const QPoint at(tile.width() * (i % columns) + 4, tile.height() * (i / columns) + 4);
        p.drawImage(at, tiles.at(i).second);
        p.setPen(Qt::black);
        p.drawText(QRect(at.x(), at.y() + tiles.at(i).second.height(), tile.width() - 8, 18), Qt::AlignCenter,
            tiles.at(i).first);
    }
    return out;
}

} // namespace

TestEditorContrast::TestEditorContrast() = default;
TestEditorContrast::~TestEditorContrast() = default;

void TestEditorContrast::init()
{
    OvThemeUtils::install();
    m_f = std::make_unique<EditorFixture>();
}

void TestEditorContrast::cleanup()
{
    m_f.reset();
}

// The small book's first chapter with the text, open in the editing screen at that size; null where it did not show.
OvEditor *TestEditorContrast::openFirstChapter(const QString &text, QSize size)
{
    Article chapter = m_f->small.chapters[0];
    chapter.text = text;
    await(ArticleHelper::updateText(chapter.id, text));
    m_f->window->window()->resize(size);
    OrientationUtils::updateFromSize(QSizeF(size));
    await(BookPage::start(m_f->small.book.id));
    if (!QTest::qWaitFor([&] { return m_f->page() && m_f->logic(); }))
        return nullptr;
    m_f->logic()->openTabPage(chapter, true);
    const auto shown = [&]() -> OvEditor * {
        auto *e = m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + chapter.id);
        return e && e->isVisible() && e->textField() ? e : nullptr;
    };
    QTest::qWaitFor([&] { return shown() != nullptr; });
    return shown();
}

void TestEditorContrast::textIsReadableOverEveryBackground_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1050x720") << QSize(1050, 720);
    QTest::newRow("1600x1000") << QSize(1600, 1000);
    // Higher than wide: the portrait pictures.
    QTest::newRow("640x900") << QSize(640, 900);
}

void TestEditorContrast::textIsReadableOverEveryBackground()
{
    QFETCH(QSize, size);

    const Article &chapter = m_f->small.chapters[0];
    OvEditor *editor = openFirstChapter(prose, size);
    QVERIFY(editor);
    EditorPageDesktop *page = m_f->page();
    auto *background = page->findChild<EditorBg *>(QStringLiteral("editorBg"));
    QVERIFY(background);
    auto *catalogue = page->findChild<CatalogView *>(QStringLiteral("catalogView"));
    QVERIFY(catalogue);
    QWidget *group = catalogue->findChild<QWidget *>(QStringLiteral("catalogList0"));
    auto *list = group ? group->findChild<CatalogListView *>() : nullptr;
    QVERIFY(list);
    // The open chapter's volume expanded, so every kind of row is on screen in the pictures.
    QTRY_VERIFY(m_f->logic()->getNode(chapter.id));
    await(m_f->logic()->editorCatalogLogic()->animateToNode(chapter.id));
    QTRY_VERIFY(std::any_of(
        list->rows().cbegin(), list->rows().cend(), [&](const OvNode &row) { return row.id == chapter.id; }));
    // The find bar open with a word found, so its field, counter and buttons are on screen too.
    m_f->logic()->findBarLogic()->show();
    m_f->logic()->findBarLogic()->findText().set(QStringLiteral("雨"));
    QTRY_VERIFY(page->findChild<OvTextField *>(QStringLiteral("findField"))
        && page->findChild<OvTextField *>(QStringLiteral("findField"))->isVisible());
    QCOMPARE(page->size(), size);

    const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QDir out(TestEnv::outputDir(QStringLiteral("editor_contrast")));
    QFile log(out.filePath(name + QStringLiteral(".txt")));
    QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QStringList failures;

    // Light themes first, so the mode changes twice at most.
    QList<EditorTheme> themes = EditorThemeUtils::editorThemes();
    std::stable_partition(themes.begin(), themes.end(), [](const EditorTheme &t) { return !t.isDark; });
    QHash<QString, QList<std::pair<QString, QImage>>> sheets;
    QHash<QString, QList<std::pair<QString, QImage>>> strips;
    QHash<QString, QList<std::pair<QString, QImage>>> bars;
    QSet<bool> checkedModes;
    for (const EditorTheme &theme : std::as_const(themes)) {
        await(EditorThemeUtils::setTheme(theme));
        const bool picture = EditorBgValue::parse(theme.background).isPicture();
        // The effects grouped by the text colour they write, so the text is restyled as seldom as it can be.
        QList<EffectsBean> effects = EditorBgEffects::effects(theme.fontColor);
        std::stable_sort(effects.begin() + 1, effects.end(),
            [](const EffectsBean &a, const EffectsBean &b) { return a.fontColor < b.fontColor; });
        for (const EffectsBean &effect : std::as_const(effects)) {
            const bool original = effect.name == QString::fromUtf8(EditorBgEffects::original);
            // A colour is drawn alike under every effect.
            if (!picture && !original)
                break;
            if (EditorThemeUtils::getEditorFontColor() != effect.fontColor)
                await(EditorThemeUtils::setEditorFontColor(effect.fontColor));
            await(SettingUtils::editorBgEffects().setValue(effect.name));
            waitForFrame(background);
            QVERIFY2(background->isFrameReady(), qPrintable(theme.name + effect.name));
            EditorFixture::settle();

            // The text box: the column under the title and the body, between the margins the editor keeps.
            const QWidget *column = editor->findChild<QWidget *>(QStringLiteral("ovEditorColumn"));
            QVERIFY(column);
            OvTextField *body = editor->textField();
            const auto [left, right] = SettingEditorLayoutHorizontalPadding::getMargins(size.width(), body->width());
            const QPoint origin = column->mapTo(page, QPoint(0, 0));
            const QRect box(body->mapTo(page, QPoint(int(std::lround(left)), 0)).x(), origin.y(),
                body->width() - int(std::lround(left)) - int(std::lround(right)), column->height());
            QVERIFY2(
                box.width() > size.width() / 4 && box.height() > size.height() / 2, qPrintable(KitTest::describe(box)));

            const QImage shot = page->grab().toImage();
            // The ground under the text is the background view's picture: checked in each mode against the screen
            // itself with both fields hidden, so nothing else may lie between the two.
            const QImage ground = background->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (original && !checkedModes.contains(theme.isDark)) {
                checkedModes.insert(theme.isDark);
                if (editor->titleField())
                    editor->titleField()->hide();
                body->hide();
                const QImage bare = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
                if (editor->titleField())
                    editor->titleField()->show();
                body->show();
                QVERIFY2(bare.copy(box) == ground.copy(box), qPrintable(theme.name));
            }

            const QString label = theme.name + QStringLiteral(" · ") + effect.name;
            const Contrast c = measure(ground, box, EditorThemeUtils::editorFontColor());
            const QString line = QStringLiteral("%1: lowest %2, median %3, below %4 in %5 %")
                                     .arg(label)
                                     .arg(c.lowest, 0, 'f', 2)
                                     .arg(c.median, 0, 'f', 2)
                                     .arg(wantedRatio)
                                     .arg(c.shareBelow * 100, 0, 'f', 3);
            log.write((line + QLatin1Char('\n')).toUtf8());
            if (c.shareBelow > allowedShare)
                failures << line;
            if (effect.name == QString::fromUtf8(EditorBgEffects::original))
                shot.save(out.filePath(QStringLiteral("%1_%2.png").arg(name, theme.name)));
            if (picture)
                sheets[effect.name].append({theme.name, small(shot)});

            // The catalogue strip: where its names and volume titles, the chapter counts and the volume arrows are
            // drawn, from the rows' indent to the counts' right edge, over the whole height of the list (a long
            // catalogue fills it), against the screen with the catalogue hidden. The open chapter's row may come to
            // lie anywhere in it, so its name is measured over the whole strip under the row's tint.
            const QRect names(list->viewport()->mapTo(page, QPoint(16, 0)),
                QSize(list->viewport()->width() - 16 - 10, list->viewport()->height()));
            catalogue->hide();
            const QImage strip = page->grab(names).toImage().convertToFormat(QImage::Format_RGB32);
            catalogue->show();
            const OvBaseTheme colors = OvThemeUtils::getColors(list);
            QImage tinted = strip;
            {
                QColor tint = colors.theme;
                tint.setAlphaF(float(CatalogRowPainter::markTint));
                QPainter painter(&tinted);
                painter.fillRect(tinted.rect(), tint);
            }
            const std::array<std::tuple<QString, const QImage *, QColor>, 4> parts{{
                {QStringLiteral("names"), &strip, colors.text66},
                {QStringLiteral("counts"), &strip, colors.grey80},
                {QStringLiteral("arrows"), &strip, colors.textAA},
                {QStringLiteral("open chapter"), &tinted, colors.theme},
            }};
            for (const auto &[part, image, colour] : parts) {
                const Contrast sc = measure(*image, image->rect(), colour);
                const QString stripLine = QStringLiteral("%1, catalogue %2: lowest %3, median %4, below %5 in %6 %")
                                              .arg(label, part)
                                              .arg(sc.lowest, 0, 'f', 2)
                                              .arg(sc.median, 0, 'f', 2)
                                              .arg(wantedRatio)
                                              .arg(sc.shareBelow * 100, 0, 'f', 3);
                log.write((stripLine + QLatin1Char('\n')).toUtf8());
                if (sc.shareBelow > allowedShare)
                    failures << stripLine;
            }
            const QPoint corner = catalogue->mapTo(page, QPoint(0, 0));
            const int rowsEnd
                = list->viewport()->mapTo(page, list->rowRect(int(list->rows().size()) - 1).bottomLeft()).y();
            strips[effect.name].append(
                {theme.name, shot.copy(QRect(corner, QSize(catalogue->width(), rowsEnd + 8 - corner.y())))});

            // The bars: every label, tab, field and count at the wanted ratio and every icon at 3 to 1, against the
            // screen with all of them hidden (so the bar's own colour and any veil are under them), the current
            // tab's box laid over that ground where it lies.
            const QList<BarPart> drawn = barParts(page, chapter.id);
            QVERIFY2(drawn.size() > 20, qPrintable(QString::number(drawn.size())));
            for (const BarPart &part : drawn)
                part.widget->hide();
            const QImage bare = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const BarPart &part : drawn)
                part.widget->show();
            for (const BarPart &part : drawn) {
                QImage under = bare.copy(part.box);
                if (part.under.isValid()) {
                    QPainter painter(&under);
                    painter.fillRect(under.rect(), part.under);
                }
                const Contrast bc = measure(under, under.rect(), part.colour, part.wanted);
                const QString barLine = QStringLiteral("%1, %2: lowest %3, median %4, below %5 in %6 %")
                                            .arg(label, part.name)
                                            .arg(bc.lowest, 0, 'f', 2)
                                            .arg(bc.median, 0, 'f', 2)
                                            .arg(part.wanted)
                                            .arg(bc.shareBelow * 100, 0, 'f', 3);
                log.write((barLine + QLatin1Char('\n')).toUtf8());
                if (bc.shareBelow > allowedShare)
                    failures << barLine;
            }
            // Pictures of the bars: from the top to the find bar's lower edge, and the bottom bar under it.
            const QWidget *findArea = page->findChild<QWidget *>(QStringLiteral("findReplaceBar"));
            const QWidget *bottom = page->findChild<QWidget *>(QStringLiteral("editorBottomBar"));
            if (findArea && bottom) {
                const int topEnd = findArea->mapTo(page, QPoint(0, findArea->height())).y();
                const QRect lower(bottom->mapTo(page, QPoint(0, 0)), bottom->size());
                QImage tile(QSize(size.width(), topEnd + lower.height()), QImage::Format_RGB32);
                QPainter painter(&tile);
                painter.drawImage(QPoint(0, 0), shot.copy(QRect(0, 0, size.width(), topEnd)));
                painter.drawImage(QPoint(0, topEnd), shot.copy(lower));
                painter.end();
                bars[effect.name].append({theme.name, tile});
            }
        }
    }
    for (auto it = sheets.cbegin(); it != sheets.cend(); ++it)
        sheet(it.value(), 6).save(out.filePath(QStringLiteral("%1_effect_%2.png").arg(name, it.key())));
    for (auto it = strips.cbegin(); it != strips.cend(); ++it)
        sheet(it.value(), 12).save(out.filePath(QStringLiteral("%1_catalogue_%2.png").arg(name, it.key())));
    for (auto it = bars.cbegin(); it != bars.cend(); ++it)
        sheet(it.value(), 1).save(out.filePath(QStringLiteral("%1_bars_%2.png").arg(name, it.key())));
    QVERIFY2(failures.isEmpty(), qPrintable(QLatin1Char('\n') + failures.join(QLatin1Char('\n'))));
}

void TestEditorContrast::scrollBarLeavesTheGroundClear_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("dark picture") << QStringLiteral("星空蓝");
    QTest::newRow("light picture") << QStringLiteral("远山");
    QTest::newRow("colour") << QStringLiteral("护眼");
    QTest::newRow("dark colour") << QStringLiteral("酷黑");
}

// A long chapter over pictures and colours alike: the scroll bar is its handle alone, in a tint of the text, and the
// rest of its strip shows the ground it stands on.
void TestEditorContrast::scrollBarLeavesTheGroundClear()
{
    QFETCH(QString, theme);
    const auto found = std::find_if(EditorThemeUtils::editorThemes().cbegin(), EditorThemeUtils::editorThemes().cend(),
        [&](const EditorTheme &t) { return t.name == theme; });
    QVERIFY(found != EditorThemeUtils::editorThemes().cend());

    OvEditor *editor = openFirstChapter(prose.repeated(40), QSize(1050, 720));
    QVERIFY(editor);
    EditorPageDesktop *page = m_f->page();
    auto *background = page->findChild<EditorBg *>(QStringLiteral("editorBg"));
    QVERIFY(background);
    await(EditorThemeUtils::setTheme(*found));
    if (EditorThemeUtils::getEditorFontColor() != found->fontColor)
        await(EditorThemeUtils::setEditorFontColor(found->fontColor));
    await(SettingUtils::editorBgEffects().setValue(QString::fromUtf8(EditorBgEffects::original)));
    waitForFrame(background);
    QVERIFY(background->isFrameReady());
    EditorFixture::settle();

    auto *bar = editor->findChild<QScrollBar *>(QStringLiteral("ovEditorScrollBar"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    const QRect strip(bar->mapTo(page, QPoint(0, 0)), bar->size());
    const QImage with = page->grab(strip).toImage().convertToFormat(QImage::Format_RGB32);
    KitTest::grab(page, QStringLiteral("editor_contrast"), QStringLiteral("scroll_bar_") + theme);
    bar->hide();
    const QImage without = page->grab(strip).toImage().convertToFormat(QImage::Format_RGB32);
    bar->show();
    QCOMPARE(with.size(), without.size());

    // The handle stands at the top (the chapter is open at its start) and is the only thing the bar paints.
    int lastDiffering = -1;
    int differing = 0;
    double strongest = 1.0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++differing;
            lastDiffering = y;
            strongest = std::max(strongest, ContrastUtils::ratio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))));
        }
    }
    QVERIFY2(differing > 0, "no handle on screen");
    QVERIFY2(lastDiffering < with.height() / 2,
        qPrintable(QStringLiteral("the bar paints down to row %1 of %2").arg(lastDiffering).arg(with.height())));
    // The handle is seen over the ground.
    QVERIFY2(strongest >= 1.3, qPrintable(QString::number(strongest)));
}

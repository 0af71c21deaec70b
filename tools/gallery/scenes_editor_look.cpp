// Scenes of the editor's look: the theme panel, the colour popup, the background effects and lined paper over
// several themes.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "gallery.h"
#include "pages/editor_page/editor_bg.h"
#include "pages/editor_page/editor_bg_effects.h"
#include "pages/editor_page/ov_row_line.h"
#include "pages/editor_setting_page/editor_font_desktop.h"
#include "pages/editor_setting_page/editor_layout_desktop.h"
#include "pages/editor_setting_page/editor_row_line_dialog.h"
#include "pages/editor_setting_page/editor_theme_page_desktop.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// Two paragraphs split by one line break, each starting with two full-width spaces. paintText
// relies on both: the break ends a line and the spaces form the indent.
const QString sampleText = QStringLiteral(
    "　　雨停的时候，镇上的灯一盏一盏亮起来。她把信折好，压在砚台下面，又推开窗，看河上的船慢慢靠岸。\n"
    "　　远处有人在唱歌，调子很旧，像是从很多年前飘过来的。她想起那年冬天，雪下得很大，先生踏着雪来，肩上落满了白。");

// Compares names exactly and returns the first match. An unknown name does not fail but yields the
// default theme, so a mistyped name in a scene shows up as a tile with another caption.
const EditorTheme &themeNamed(const QString &name)
{
    for (const EditorTheme &t : EditorThemeUtils::editorThemes()) {
        if (t.name == name)
            return t;
    }
    return EditorThemeUtils::defTheme();
}

// The text of a chapter drawn on its rules, the way the editor lays it out (line height 1.72, indent kept).
void paintText(QPainter &p, const QRectF &box, QColor color, const OvRowLinePainter &rules)
{
    QFont font = OvFontUtils::px(OvFontUtils::autoScale(16));
    p.setFont(font);
    p.setPen(color);
    // The line step comes from the same object that draws the rules, so text and rules cannot
    // drift apart.
    const qreal pitch = rules.pitch();
    const QFontMetricsF fm(font);
    qreal y = box.top();
    QString rest = sampleText;
    // Leaves 16 pixels free on each side; the left 16 are added when the line is drawn.
    const qreal width = box.width() - 32;
    // A line is started only if its full pitch fits. In a box 150 high, a pitch of 30 gives
    // exactly five lines, and the rest of the text is left out.
    while (!rest.isEmpty() && y + pitch <= box.bottom()) {
        // Starting at one means that each pass takes at least one character, even if that
        // character is wider than the box; with zero the outer loop might never end.
        int n = 1;
        // Grows the line until the text ends, the last character taken is a line break, or one
        // more character would reach the width. For "ab\ncd" in a wide box n stops at 3, so the
        // break belongs to the line it ends.
        while (n < rest.size() && rest.at(n - 1) != QLatin1Char('\n') && fm.horizontalAdvance(rest.left(n + 1)) < width)
            ++n;
        // Trimming is only a test for blank lines, which are drawn empty but still use up a pitch.
        // Other lines keep their leading spaces, and so the indent.
        const QString line = rest.left(n).trimmed().isEmpty() ? QString() : rest.left(n);
        // The glyphs sit at the bottom of the pitch, as the editor's lines do; the rule lies under them.
        p.drawText(QPointF(box.left() + 16, y + pitch - fm.descent()), QString(line).remove(QLatin1Char('\n')));
        rest = rest.mid(n);
        y += pitch;
    }
}

// A tile: one background composed with one effect, lined paper and text, and its caption.
class LookTile final : public QWidget
{
public:
    // The theme is copied into the tile, so a later repaint does not depend on the caller's
    // reference.
    LookTile(const EditorTheme &theme, const QString &effect, bool lined, bool dark)
        : m_theme(theme)
        , m_effect(effect)
        , m_lined(lined)
        , m_dark(dark)
    {
        setMinimumSize(220, 180);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Keeps the lowest 22 pixels free for the caption. A tile of 220 by 180 has a background
        // 158 high.
        const QRect area = rect().adjusted(0, 0, 0, -22);
        EditorBgRequest request;
        request.value = EditorBgValue::parse(m_theme.getBackgroundLandscape());
        request.effect = m_effect;
        request.landscape = true;
        request.pixelSize = area.size();
        request.dark = m_dark;
        p.drawImage(area.topLeft(), EditorBgEffects::compose(request));
        // The normalized name is used both for the lookup below and for the caption, so the two
        // agree even if the caller passed another spelling.
        const QString fx = EditorBgEffects::normalized(m_effect);
        // The theme's own font colour is the default. An effect's colour replaces it only when the
        // background is a picture; on other backgrounds the theme's colour stays.
        QColor text = QColor::fromRgba(m_theme.fontColor);
        for (const EffectsBean &e : EditorBgEffects::effects(m_theme.fontColor)) {
            if (e.name == fx && request.value.isPicture())
                text = QColor::fromRgba(e.fontColor);
        }
        // Needed for tiles without lines too, because paintText takes its pitch from here; m_lined
        // merely decides whether the rules are painted.
        OvRowLinePainter rules;
        rules.color = text;
        if (m_lined) {
            p.save();
            // Moves the rules down by the same 8 pixels as the text box below, and their height
            // shrinks by 8 so that they end with the background. The restore matters: paintText
            // works in tile coordinates and would otherwise be shifted twice.
            p.translate(area.topLeft() + QPoint(0, 8));
            rules.paint(p, QSizeF(area.width(), area.height() - 8));
            p.restore();
        }
        paintText(p, QRectF(area).adjusted(0, 8, 0, 0), text, rules);
        // The caption lies on the page and not on the tile's background, so it uses the app
        // theme's colour instead of the text colour found above.
        p.setPen(OvThemeUtils::appTheme().value().text66);
        p.setFont(OvFontUtils::px(12));
        p.drawText(QRect(0, height() - 20, width(), 20), Qt::AlignCenter,
            m_theme.name + QStringLiteral(" · ") + fx + (m_lined ? QStringLiteral(" · 行间线") : QString()));
    }

private:
    EditorTheme m_theme;
    QString m_effect;
    bool m_lined;
    bool m_dark;
};

// Fills the grid row by row: with 4 columns, cell 5 lands in row 1, column 1. The number of
// columns must not be zero, as it is used as a divisor.
QWidget *tiles(const QList<QWidget *> &cells, int columns)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(10);
    for (int i = 0; i < cells.size(); ++i)
        grid->addWidget(cells.at(i), i / columns, i % columns);
    return page;
}

// Gives a panel a fixed width. The style sheet has no selector, so it applies to the box and the
// widgets inside it, and the page's fill shows through.
QWidget *panelBox(QWidget *panel, int width)
{
    auto *box = new QWidget;
    box->setFixedWidth(width);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    box->setStyleSheet(QStringLiteral("background: transparent;"));
    return box;
}

// Puts the panels side by side, each 260 wide with a gap of 1: three take 782 pixels, which fits
// the scene of 800. The stretch keeps them at the left.
QWidget *panelsPage(const QList<QWidget *> &panels)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (QWidget *panel : panels)
        row->addWidget(panelBox(panel, 260));
    row->addStretch(1);
    return page;
}

} // namespace

GALLERY_SCENE(editor_theme_panel, 800, 640)
{
    // The settings are written before the panels are made, so panels that read them while being
    // built find the new values.
    TaskUtils::fireAndForget(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Theme), "gallery");
    TaskUtils::fireAndForget(SettingUtils::editorRowLineShow().setValue(true), "gallery");
    // The panel on its presets beside its custom page (the panel shows one tab at a time).
    frame.navigator->pushPage(
        panelsPage({new EditorThemePageDesktop, new EditorThemeDiyDesktop, new EditorRowLineDialog}));
}

GALLERY_SCENE(editor_font_panels, 540, 420)
{
    frame.navigator->pushPage(panelsPage({new EditorFontDesktop(nullptr), new EditorLayoutDesktop(nullptr)}));
}

GALLERY_SCENE(editor_colour_popup, 1000, 560)
{
    TaskUtils::fireAndForget(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Theme), "gallery");
    auto *panel = new EditorThemePageDesktop;
    QWidget *page = panelsPage({panel});
    frame.navigator->pushPage(page);
    // The order matters: the tab is chosen, then the panel is built, and only then can findChild
    // see the custom page. If none is found, the scene simply shows no popup.
    panel->selectTab(1);
    panel->ensureBuilt();
    if (auto *diy = panel->findChild<EditorThemeDiyDesktop *>())
        diy->pickBackgroundColor(QPoint(0, 120), EditorThemeUtils::getEditorBg());
}

GALLERY_SCENE(editor_effects, 1000, 520)
{
    const bool dark = OvThemeUtils::isDarkMode();
    const EditorTheme &theme = themeNamed(dark ? QStringLiteral("星空蓝") : QStringLiteral("远山"));
    QList<QWidget *> cells;
    // One tile for each effect offered for this theme's font colour, so a new effect in that list
    // appears here by itself. One more tile with another theme follows.
    for (const EffectsBean &e : EditorBgEffects::effects(theme.fontColor))
        cells.append(new LookTile(theme, e.name, false, dark));
    cells.append(new LookTile(themeNamed(QStringLiteral("护眼")), QStringLiteral("暗色"), false, dark));
    frame.navigator->pushPage(tiles(cells, 4));
}

GALLERY_SCENE(editor_looks, 1000, 520)
{
    const bool dark = OvThemeUtils::isDarkMode();
    // Pairs of theme name and effect name. Both lists hold eight, which makes two full rows of
    // four. The names go through themeNamed, so they must match the themes exactly.
    const QList<std::pair<QString, QString>> looks = dark
        ? QList<std::pair<QString, QString>>{{"星空蓝", "原图"}, {"磨砂黑", "原图"}, {"酷黑", "原图"}, {"蓝黑", "原图"},
            {"星空蓝", "水珠效果"}, {"磨砂黑", "毛玻璃·暗"}, {"孤舟", "暗色"}, {"远山", "毛玻璃·暗"}}
        : QList<std::pair<QString, QString>>{{"羊皮纸1", "原图"}, {"黄石纹", "纸张纹理"}, {"孤舟", "毛玻璃·浅"},
            {"落花", "浅色"}, {"条纹", "原图"}, {"竹叶", "原图"}, {"磨砂白", "原图"}, {"护眼", "原图"}};
    QList<QWidget *> cells;
    for (const auto &[name, effect] : looks)
        cells.append(new LookTile(themeNamed(name), effect, true, dark));
    frame.navigator->pushPage(tiles(cells, 4));
}

// The real background view with lined paper over it, as the editing screen shows it.
GALLERY_SCENE(editor_bg, 900, 560)
{
    const bool dark = OvThemeUtils::isDarkMode();
    const EditorTheme &theme = themeNamed(dark ? QStringLiteral("星空蓝") : QStringLiteral("忆江南"));
    // Theme, effect and lines are all set before the background view is made and composed. These
    // are the shared settings, so the scene changes them beyond its own widgets.
    TaskUtils::fireAndForget(EditorThemeUtils::setTheme(theme), "gallery");
    TaskUtils::fireAndForget(
        SettingUtils::editorBgEffects().setValue(dark ? QStringLiteral("水珠效果") : QStringLiteral("毛玻璃·浅")),
        "gallery");
    TaskUtils::fireAndForget(SettingUtils::editorRowLineShow().setValue(true), "gallery");
    auto *page = new QWidget;
    auto *bg = new EditorBg(page);
    bg->setGeometry(0, 0, 900, 560);
    // Created after the background, so as a later sibling it is stacked above it. The page has no
    // layout, hence the geometry by hand: 60 pixels stay free left and right, 30 above and below.
    auto *text = new QWidget(page);
    text->setGeometry(60, 30, 780, 500);
    new OvRowLine(text);
    frame.navigator->pushPage(page);
    // Comes last, when the settings are written, the view has its size and the page is in the
    // navigator.
    bg->composeNow();
}

#include "desktop/editor_bar_area.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/setting/setting_editor_colors.h"
#include "core/setting/setting_utils.h"
#include "core/utils/contrast_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "pages/catalog_view/catalog_row_painter.h"
#include "pages/editor_page/editor_bg.h"
#include "widgets/ov_theme/ov_theme_scope.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

QColor barColor()
{
    return SettingEditorBarColor::getValue(OvThemeUtils::isDarkMode());
}

// The application's colours with the area's text in the editor's text colour.
OvBaseTheme areaTheme(EditorBarArea::Kind kind)
{
    OvBaseTheme theme = OvThemeUtils::appTheme().value();
    const QColor text = EditorThemeUtils::editorFontColor();
    if (kind == EditorBarArea::Kind::Catalogue) {
        theme.text66 = text;
    } else {
        theme.text33 = text;
        // The window buttons draw in this colour in dark mode.
        theme.titleBarText = text;
    }
    return theme;
}

// The bar colour made stronger keeps the theme's hue, when it is far enough from the text's.
QColor veilColorFor(const QColor &bar, const QColor &text)
{
    const QColor opaque = bar.toRgb();
    if (ContrastUtils::ratio(QColor(opaque.red(), opaque.green(), opaque.blue()), text) >= EditorBarArea::wantedRatio)
        return QColor(opaque.red(), opaque.green(), opaque.blue());
    return ContrastUtils::ratio(text, Qt::black) >= ContrastUtils::ratio(text, Qt::white) ? QColor(Qt::black)
                                                                                          : QColor(Qt::white);
}

// White for text lighter than the veil, black for darker.
QColor markExtreme(const QColor &text, const QColor &veil)
{
    return ContrastUtils::luminance(text.rgb()) > ContrastUtils::luminance(veil.rgb()) ? QColor(Qt::white)
                                                                                       : QColor(Qt::black);
}

// What must read over the area whatever the veil: the text, and in the catalogue the lightest (or darkest) shade
// of the open chapter over its tint, in a bar the text of the current tab over the selected colour.
QList<ContrastUtils::Writing> writingsOf(EditorBarArea::Kind kind, const QColor &text, const QColor &extreme)
{
    if (kind == EditorBarArea::Kind::Catalogue)
        return {{text}, {extreme, CatalogRowPainter::markTint}};
    const QColor selected = OvThemeUtils::appTheme().value().selectedBg;
    return {{text}, {text, selected.alphaF(), QColor(selected.red(), selected.green(), selected.blue())}};
}

// The catalogue's counts and arrows, a bar's icons and hints: the editor's text colour moved towards the ground, as
// far as still reads. The open chapter and a switched-on button: the main colour, lighter over a dark ground and
// darker over a light one, just enough to read (the open chapter over its tint).
OvBaseTheme readableTheme(
    EditorBarArea::Kind kind, const QImage &ground, const QColor &text, const QColor &extreme, double share)
{
    OvBaseTheme theme = areaTheme(kind);
    const double wanted = EditorBarArea::wantedRatio;
    const QColor average = ContrastUtils::mean(ground);
    const QColor quietest = ContrastUtils::blend(text, average, EditorBarArea::quietestShade);
    if (kind == EditorBarArea::Kind::Catalogue) {
        theme.grey80 = ContrastUtils::nearestReadable(ground, quietest, text, wanted, share);
        theme.textAA = theme.grey80;
        theme.theme
            = ContrastUtils::nearestReadable(ground, theme.theme, extreme, wanted, share, CatalogRowPainter::markTint);
        return theme;
    }
    const double icon = EditorBarArea::iconRatio;
    theme.text99 = ContrastUtils::nearestReadable(ground, quietest, text, icon, share);
    theme.hintC8 = ContrastUtils::nearestReadable(ground, quietest, text, wanted, share);
    theme.theme = ContrastUtils::nearestReadable(ground, theme.theme, extreme, icon, share);
    return theme;
}

} // namespace

EditorBarArea::EditorBarArea(Kind kind, EditorBg *background, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_background(background)
    , m_scope(new OvThemeScope(areaTheme(kind), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scope);
    auto *inner = new QVBoxLayout(m_scope);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    m_measureTimer.setSingleShot(true);
    m_measureTimer.setInterval(0);
    connect(&m_measureTimer, &QTimer::timeout, this, &EditorBarArea::measure);

    if (m_background)
        connect(m_background, &EditorBg::frameReady, this, &EditorBarArea::measureSoon);
    for (const bool dark : {false, true})
        connect(&SettingEditorBarColor::setting(dark).observable(), &ObservableBase::changed, this,
            &EditorBarArea::measureSoon);
    for (const ObservableBase *colour : {static_cast<const ObservableBase *>(&OvThemeUtils::appTheme()),
             static_cast<const ObservableBase *>(&SettingUtils::editorFontColor().observable()),
             static_cast<const ObservableBase *>(&SettingUtils::editorFontColorDark().observable())})
        connect(colour, &ObservableBase::changed, this, &EditorBarArea::restyle);
}

void EditorBarArea::addContent(QWidget *content)
{
    m_scope->layout()->addWidget(content);
    m_contents.append(content);
    content->installEventFilter(this);
    followContents();
}

void EditorBarArea::followContents()
{
    // A bar that hides itself (the find bar) takes its area with it, so nothing is left of the area on screen.
    // Not before the area has a parent: shown then, it would open as a window of its own.
    if (!parentWidget())
        return;
    setVisible(std::any_of(
        m_contents.cbegin(), m_contents.cend(), [](const QPointer<QWidget> &c) { return c && !c->isHidden(); }));
}

void EditorBarArea::restyle()
{
    m_scope->setTheme(areaTheme(m_kind));
    Q_EMIT colorsChanged();
    measureSoon();
}

void EditorBarArea::measureSoon()
{
    m_measureTimer.start();
}

void EditorBarArea::measure()
{
    if (!m_background || !isVisible() || size().isEmpty())
        return;
    const QRect area(m_background->mapFrom(window(), mapTo(window(), QPoint(0, 0))), size());
    QImage ground = m_background->groundUnder(area);
    // A picture still being composed: its frame's arrival measures again.
    if (ground.isNull())
        return;
    const QColor bar = barColor();
    {
        QPainter painter(&ground);
        painter.fillRect(ground.rect(), bar);
    }
    const QColor text = EditorThemeUtils::editorFontColor();
    const QColor colour = veilColorFor(bar, text);
    const QColor extreme = markExtreme(text, colour);
    const double share = m_kind == Kind::Bar ? barAllowedShare : allowedShare;
    const double alpha
        = ContrastUtils::leastVeil(ground, writingsOf(m_kind, text, extreme), colour, wantedRatio, share);
    QColor veil = Qt::transparent;
    if (alpha > 0) {
        veil = colour;
        veil.setAlphaF(float(alpha));
        QPainter painter(&ground);
        painter.fillRect(ground.rect(), veil);
    }
    if (veil != m_veil) {
        m_veil = veil;
        update();
    }
    const OvBaseTheme theme = readableTheme(m_kind, ground, text, extreme, share);
    if (!(theme == m_scope->theme())) {
        m_scope->setTheme(theme);
        Q_EMIT colorsChanged();
    }
}

bool EditorBarArea::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        && std::any_of(m_contents.cbegin(), m_contents.cend(),
            [watched](const QPointer<QWidget> &c) { return c.data() == watched; }))
        followContents();
    // The area moves over the background with the widgets it lies in (a taller or lower title bar, a wider
    // catalogue beside the find bar).
    if (event->type() == QEvent::Move && watched->isWidgetType() && static_cast<QWidget *>(watched)->isAncestorOf(this))
        measureSoon();
    return QWidget::eventFilter(watched, event);
}

void EditorBarArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), barColor());
    if (m_veil.alpha() > 0)
        painter.fillRect(rect(), m_veil);
}

void EditorBarArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    measureSoon();
}

void EditorBarArea::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    measureSoon();
}

void EditorBarArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    for (QWidget *above = parentWidget(); above && !above->isWindow(); above = above->parentWidget())
        above->installEventFilter(this);
    measureSoon();
}

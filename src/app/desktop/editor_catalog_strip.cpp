#include "desktop/editor_catalog_strip.h"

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

// The application's colours with the catalogue's text in the editor's text colour.
OvBaseTheme stripTheme()
{
    OvBaseTheme theme = OvThemeUtils::appTheme().value();
    theme.text66 = EditorThemeUtils::editorFontColor();
    return theme;
}

// The bar colour made stronger keeps the theme's hue, when it is far enough from the text's.
QColor veilColorFor(const QColor &bar, const QColor &text)
{
    const QColor opaque = bar.toRgb();
    if (ContrastUtils::ratio(QColor(opaque.red(), opaque.green(), opaque.blue()), text)
        >= EditorCatalogStrip::wantedRatio)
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

// The counts and arrows: the editor's text colour moved towards the ground, as far as still reads. The open chapter:
// the main colour, lighter over a dark ground and darker over a light one, just enough to read over its tint.
OvBaseTheme readableTheme(const QImage &ground, const QColor &text, const QColor &extreme)
{
    OvBaseTheme theme = stripTheme();
    const double wanted = EditorCatalogStrip::wantedRatio;
    const double share = EditorCatalogStrip::allowedShare;
    const QColor average = ContrastUtils::mean(ground);
    const QColor quietest = ContrastUtils::blend(text, average, EditorCatalogStrip::quietestCounts);
    theme.grey80 = ContrastUtils::nearestReadable(ground, quietest, text, wanted, share);
    theme.textAA = theme.grey80;
    theme.theme
        = ContrastUtils::nearestReadable(ground, theme.theme, extreme, wanted, share, CatalogRowPainter::markTint);
    return theme;
}

} // namespace

EditorCatalogStrip::EditorCatalogStrip(EditorBg *background, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
    , m_scope(new OvThemeScope(stripTheme(), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scope);
    auto *inner = new QVBoxLayout(m_scope);
    inner->setContentsMargins(0, 0, 0, 0);
    m_measureTimer.setSingleShot(true);
    m_measureTimer.setInterval(0);
    connect(&m_measureTimer, &QTimer::timeout, this, &EditorCatalogStrip::measure);

    if (m_background)
        connect(m_background, &EditorBg::frameReady, this, &EditorCatalogStrip::measureSoon);
    for (const bool dark : {false, true})
        connect(&SettingEditorBarColor::setting(dark).observable(), &ObservableBase::changed, this,
            &EditorCatalogStrip::measureSoon);
    for (const ObservableBase *colour : {static_cast<const ObservableBase *>(&OvThemeUtils::appTheme()),
             static_cast<const ObservableBase *>(&SettingUtils::editorFontColor().observable()),
             static_cast<const ObservableBase *>(&SettingUtils::editorFontColorDark().observable())})
        connect(colour, &ObservableBase::changed, this, &EditorCatalogStrip::restyle);
}

void EditorCatalogStrip::setContent(QWidget *content)
{
    m_scope->layout()->addWidget(content);
}

void EditorCatalogStrip::restyle()
{
    m_scope->setTheme(stripTheme());
    measureSoon();
}

void EditorCatalogStrip::measureSoon()
{
    m_measureTimer.start();
}

void EditorCatalogStrip::measure()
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
    // Room is also made for the open chapter: the lightest (or darkest) shade over a tint of its own reads.
    const QColor extreme = markExtreme(text, colour);
    const double alpha = ContrastUtils::leastVeil(
        ground, {{text}, {extreme, CatalogRowPainter::markTint}}, colour, wantedRatio, allowedShare);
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
    const OvBaseTheme theme = readableTheme(ground, text, extreme);
    if (!(theme == m_scope->theme()))
        m_scope->setTheme(theme);
}

bool EditorCatalogStrip::eventFilter(QObject *watched, QEvent *event)
{
    // The area moves over the background with its parent (a taller or lower title bar).
    if (watched == parentWidget() && event->type() == QEvent::Move)
        measureSoon();
    return QWidget::eventFilter(watched, event);
}

void EditorCatalogStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), barColor());
    if (m_veil.alpha() > 0)
        painter.fillRect(rect(), m_veil);
}

void EditorCatalogStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    measureSoon();
}

void EditorCatalogStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    measureSoon();
}

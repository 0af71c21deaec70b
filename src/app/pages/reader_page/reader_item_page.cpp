/*
 * Lays out and paints one reading page in layers. The widget's own paintEvent() fills the
 * background unless an EditorBg child does so, a transparent canvas child calls back into
 * paintContent() for the texts, and a ReaderClock child lies on top. Header, title, text and
 * footer are placed by the same margins and heights from ReaderLogic in painting, hit testing and
 * resizing, so these places must change together. Without a logic the background is still painted,
 * but paintContent() draws nothing.
 */
#include "pages/reader_page/reader_item_page.h"

#include <QPainter>

#include "core/enums/reader_style.h"
#include "core/font/font_setting_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "pages/editor_page/editor_bg.h"
#include "pages/reader_page/reader_clock.h"
#include "pages/reader_page/reader_logic.h"
#include "pages/reader_page/reader_text_painter.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"

namespace {

constexpr qreal arrowSize = 14;
constexpr qreal arrowGap = 4;
constexpr qreal headerFontSize = 13;
constexpr qreal footerFontSize = 12;

QColor faded(QColor color, qreal opacity)
{
    // Scales the colour's own alpha, so an already translucent 0.5 faded by 0.6 gives 0.3.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// A separate widget is needed because a parent paints beneath its children: texts drawn in the
// page's own paintEvent() would be hidden by the EditorBg child.
class Canvas final : public QWidget
{
public:
    explicit Canvas(ReaderItemPage *page)
        : QWidget(page)
        , m_page(page)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_page->paintContent(painter);
    }

private:
    // A bare pointer is enough, since the page is the parent and deletes this canvas.
    ReaderItemPage *m_page;
};

} // namespace

// The page reference must not be null, because the text and geometry methods dereference it
// unchecked; a null logic is allowed for.
ReaderItemPage::ReaderItemPage(ReaderLogic *logic, ReaderPageRef page, QWidget *parent)
    : QWidget(parent)
    , m_logic(logic)
    , m_page(std::move(page))
{
    setObjectName(QStringLiteral("readerItemPage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const bool night = SettingUtils::isReaderDarkMode().getValue();
    // Whether the EditorBg child exists is decided once, at construction. Night mode wins over the
    // editor style.
    if (!night && SettingUtils::readerStyle().getValue() == ReaderStyle::Editor) {
        m_editorBg = new EditorBg(this);
        m_editorBg->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Siblings made later lie higher, so the creation order of background, canvas and clock is
    // also their stacking order.
    m_content = new Canvas(this);
    m_clock = new ReaderClock(m_logic ? m_logic->getFontColor() : QColor(Qt::black), this);
    m_clock->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ReaderItemPage::headerText() const
{
    return m_page->pageIndex == 0 ? m_page->bookName : m_page->article.name;
}

QString ReaderItemPage::footerText() const
{
    // The index counts from zero: index 0 of 12 pages reads "1/12".
    return QString::number(m_page->pageIndex + 1) + u'/' + QString::number(m_page->pageCount);
}

QRectF ReaderItemPage::textRect() const
{
    const qreal margin = ReaderLogic::horizontalMargin;
    qreal top = statusBarHeight + ReaderLogic::headerHeight;
    // Only the first page gives up height to the title, so its text starts lower by the same
    // reserve that paintContent() gives the title.
    if (m_page->pageIndex == 0 && m_logic)
        top += m_logic->titleReserve();
    const qreal bottom = height() - ReaderLogic::bottomSpace - ReaderLogic::footerHeight;
    // The lower limit of zero keeps a widget too short for header and footer from producing a
    // negative height.
    return QRectF(margin, top, width() - margin * 2, std::max<qreal>(0, bottom - top));
}

QRectF ReaderItemPage::headerHitRect() const
{
    const OvTextPaint::Style style{OvFontUtils::px(headerFontSize), 0, 1};
    // This is the width paintContent() leaves for the header text, and the font size is the same
    // too. The measured area therefore follows the drawn text, and a short name gives a narrow
    // target.
    const qreal available = width() - ReaderLogic::horizontalMargin * 2 - arrowSize - arrowGap;
    const qreal textWidth = OvTextPaint::measure(headerText(), available, style).width();
    return QRectF(
        ReaderLogic::horizontalMargin, statusBarHeight, arrowSize + arrowGap + textWidth, ReaderLogic::headerHeight);
}

void ReaderItemPage::resizeEvent(QResizeEvent *)
{
    if (m_editorBg)
        m_editorBg->setGeometry(rect());
    m_content->setGeometry(rect());
    const int footerTop = int(height() - ReaderLogic::bottomSpace - ReaderLogic::footerHeight);
    const int margin = int(ReaderLogic::horizontalMargin);
    // The clock begins at the middle and ends at the right margin. Subtracting the same integer
    // half keeps that edge exact for odd widths: at 401 it starts at 200 and has 201 minus the
    // margin.
    m_clock->setGeometry(width() / 2, footerTop, width() - margin - width() / 2, int(ReaderLogic::footerHeight));
}

void ReaderItemPage::paintEvent(QPaintEvent *)
{
    if (m_editorBg)
        return;
    QPainter painter(this);
    if (SettingUtils::isReaderDarkMode().getValue()) {
        painter.fillRect(rect(), QColor::fromRgba(nightBackground));
        return;
    }
    // The style's background is one string for two cases: it is first tried as a colour and, when
    // that yields nothing, used as the name of a picture.
    const QString background = ReaderStyles::background(SettingUtils::readerStyle().getValue());
    if (const std::optional<quint32> argb = EditorBgValue::colorOf(background)) {
        painter.fillRect(rect(), QColor::fromRgba(*argb));
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The picture is requested for the current size and pixel ratio; if none can be had, the page
    // turns white rather than staying unpainted.
    const QPixmap picture = OvAssets::pixmap(background, size(), ratio);
    if (picture.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawPixmap(rect(), picture);
}

void ReaderItemPage::paintContent(QPainter &painter) const
{
    if (!m_logic)
        return;
    const QColor color = m_logic->getFontColor();
    const qreal margin = ReaderLogic::horizontalMargin;
    const qreal innerWidth = width() - margin * 2;

    // Header line.
    const qreal headerTop = statusBarHeight;
    const QRectF arrow(margin, headerTop + (ReaderLogic::headerHeight - arrowSize) / 2, arrowSize, arrowSize);
    OvAssets::paint(painter, arrow, QStringLiteral("assets/icons/ic_common_back.png"), faded(color, 0.6));
    const OvTextPaint::Style header{OvFontUtils::px(headerFontSize), 0, 1, Qt::AlignLeft | Qt::AlignVCenter};
    painter.setPen(faded(color, 0.8));
    const qreal textLeft = margin + arrowSize + arrowGap;
    OvTextPaint::draw(painter,
        QRectF(textLeft, headerTop, innerWidth - arrowSize - arrowGap, ReaderLogic::headerHeight), headerText(),
        header);

    // Title above an article's first page.
    if (m_page->pageIndex == 0) {
        // The title grows with the reading font: a text size of 16 gives a title of 20.
        const qreal size = m_logic->fontSize() * 1.25;
        OvTextStyle titleStyle;
        titleStyle.fontWeight = 700;
        titleStyle.fontFamily = FontSettingUtils::editorFontFamily().value();
        const OvTextPaint::Style title{titleStyle.toFont(size), 1.4, 2, Qt::AlignLeft | Qt::AlignVCenter};
        painter.setPen(color);
        OvTextPaint::draw(painter,
            QRectF(margin, headerTop + ReaderLogic::headerHeight, innerWidth, m_logic->titleReserve()),
            m_page->article.name, title);
    }

    // The page text.
    const QRectF text = textRect();
    // Only the start point and the width are passed on, not the height, so the page's text must
    // already have been cut to fit above the footer.
    ReaderTextPainter(m_page->text, m_logic->textStyle()).paint(painter, text.topLeft(), text.width());

    // Footer: the page number; the clock is a child at the right.
    const qreal footerTop = height() - ReaderLogic::bottomSpace - ReaderLogic::footerHeight;
    const OvTextPaint::Style footer{OvFontUtils::px(footerFontSize), 0, 1, Qt::AlignLeft | Qt::AlignVCenter};
    painter.setPen(faded(color, 0.6));
    // Half the inner width from the left margin ends at the middle of the page, where the clock's
    // area begins, so the two do not overlap.
    OvTextPaint::draw(
        painter, QRectF(margin, footerTop, innerWidth / 2, ReaderLogic::footerHeight), footerText(), footer);
}

/*
 * Lays out a chapter as one tall picture and paints it: title, author line, text, a note if the
 * text was cut, and a footer, over a colour or a repeated background image. relayout does all the
 * measuring, reading the settings and storing the laid-out texts, their rectangles and the total
 * height. paintEvent only draws from that stored state, and just the parts that touch the exposed
 * area. The text is limited to as many lines as the screenshot controller's pixel and slice limits
 * leave room for.
 */
#include "pages/share_image_page/share_picture.h"

#include <algorithm>
#include <cmath>

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

#include "core/font/font_setting_utils.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/string_utils.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_screenshot/ov_screenshot.h"
#include "widgets/ov_theme/ov_text_paint.h"

namespace {

// A picture the writer chose is read only up to this size (pixels), scaled down while it is read.
constexpr qint64 maxSourcePixels = 100'000'000;
// Slack for the capture's rounding of slice heights.
constexpr int capturePixelSlack = 4;

OvTextStyle commonStyle()
{
    OvTextStyle style;
    style.color = EditorThemeUtils::editorFontColor();
    style.fontFamily = FontSettingUtils::editorFontFamily().value();
    style.fontFamilyFallback = FontSettingUtils::editorFontFamilyFallback().value();
    style.italic = SettingUtils::editorFontItalic().getValue();
    style.underline = SettingUtils::editorFontUnderline().getValue();
    return style;
}

qreal letterSpacing()
{
    // The setting counts in fifths around a neutral 5: 0 gives -1, 5 gives 0 and 10 gives 1.
    return SettingUtils::editorLayoutFontSpacing().getValue() / 5.0 - 1;
}

// Returns a null image when the size can't be told beforehand, is over the limit, or the read
// fails; loadBackground then falls back to white. The product is formed in 64 bits because two int
// sides could overflow. Scaling goes to exactly the target, so the proportions of the source are
// not kept.
QImage readPicture(const QString &path, QSize target)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > maxSourcePixels)
        return QImage();
    reader.setScaledSize(target);
    return reader.read();
}

} // namespace

SharePicture::SharePicture(
    std::optional<Book> book, Article article, QSizeF windowSize, qreal pixelRatio, QWidget *parent)
    : QWidget(parent)
    , m_book(std::move(book))
    , m_article(std::move(article))
    , m_windowSize(windowSize)
    , m_pixelRatio(pixelRatio > 0 ? pixelRatio : 1)
{
    setObjectName(QStringLiteral("sharePicture"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Laying out at once makes the height, the cut state and the word count valid as soon as the
    // object exists; ShareImagePage reads them right after creating it.
    relayout(windowSize.width());
}

// The greatest height, in logical units, that a capture of this width can take. The smaller of two
// limits counts: total pixels divided by the pixel width, and slice height times number of slices.
// At width 400 and ratio 2 a row costs 800 pixels, so the first limit is maxPixels / 800 rows; the
// result is divided by 2 again at the end. A ratio of zero or less counts as 1.
qreal SharePicture::maxHeight(qreal width, qreal pixelRatio)
{
    const qreal ratio = pixelRatio > 0 ? pixelRatio : 1;
    const qint64 pixelWidth = std::max<qint64>(1, qint64(std::ceil(width * ratio)));
    const qint64 byPixels = ScreenshotController::maxPixels / pixelWidth;
    const qint64 bySlices = qint64(ScreenshotController::sliceLimit) * ScreenshotController::maxSlices;
    return std::max<qint64>(0, std::min(byPixels, bySlices) - capturePixelSlack) / ratio;
}

QString SharePicture::cutNote(qint64 shownWords)
{
    return QStringLiteral("（文章过长，图片只收录到这里，共 %1 字）").arg(shownWords);
}

bool SharePicture::hasAuthorLine() const
{
    return m_book && !m_book->author.isEmpty();
}

QString SharePicture::footerBookName() const
{
    return m_book ? QStringLiteral("《") + m_book->name + QStringLiteral("》") : QString();
}

QSize SharePicture::sizeHint() const
{
    return QSize(int(std::ceil(m_width)), int(std::ceil(m_height)));
}

void SharePicture::loadBackground()
{
    // Both are cleared first, because the kind of background may have changed since the last
    // layout. Afterwards either a colour is set or the image is usable.
    m_bgColor.reset();
    m_bgImage = QImage();
    const EditorBgValue value = EditorThemeUtils::getEditorBgValue();
    if (value.isColor()) {
        m_bgColor = value.color();
        return;
    }
    // The picture is made twice the window's size for a sharp print, and drawn at the window's size.
    const QSize target = (m_windowSize * 2).toSize();
    if (value.kind == EditorBgValue::Kind::Asset)
        m_bgImage = OvAssets::pixmap(value.path, m_windowSize.toSize(), 2.0).toImage();
    else if (value.kind == EditorBgValue::Kind::File)
        m_bgImage = readPicture(value.path, target);
    if (m_bgImage.isNull())
        m_bgColor = QColor(Qt::white);
}

// Stacks the parts from top to bottom, with y as the running top edge. Painting uses only what is
// stored here, so this must run again whenever the width or a look setting changes.
void SharePicture::relayout(qreal width)
{
    m_width = std::max<qreal>(1, width);
    loadBackground();
    m_color = EditorThemeUtils::editorFontColor();
    const qreal size = SettingUtils::editorFontSize().getValue();
    // The side paddings follow the window's width, not the picture's, so they stay the same when
    // only the picture is given another width.
    const qreal left = SettingEditorLayoutHorizontalPadding::getLeftValue(m_windowSize.width());
    const qreal right = SettingEditorLayoutHorizontalPadding::getRightValue(m_windowSize.width());
    const qreal inner = std::max<qreal>(1, m_width - left - right);

    OvTextStyle title = commonStyle();
    title.fontSize = size * 1.2;
    title.fontWeight = 700;
    title.letterSpacing = letterSpacing();
    qreal y = statusBarHeight + 10;
    m_title = ReaderTextLayout(title).layOut(m_article.name, inner, Qt::AlignHCenter);
    m_titleRect = QRectF(left, y, inner, m_title.height());
    y += m_title.height();

    if (hasAuthorLine()) {
        OvTextStyle author = commonStyle();
        author.fontSize = size * 0.8;
        author.letterSpacing = letterSpacing();
        QColor faded = m_color;
        faded.setAlphaF(0.9);
        author.color = faded;
        author = FontWeightUtils::applyOvFontWeight(author);
        // The author line is right-aligned in a box 40 narrower than the text, so it ends 40 short
        // of the right margin.
        const qreal authorWidth = std::max<qreal>(1, inner - 40);
        m_author
            = ReaderTextLayout(author).layOut(QStringLiteral("文 / ") + m_book->author, authorWidth, Qt::AlignRight);
        y += 10;
        m_authorRect = QRectF(left, y, authorWidth, m_author.height());
        y += m_author.height();
    } else {
        m_author = ReaderLaidText();
        m_authorRect = QRectF();
    }

    OvTextStyle body = commonStyle();
    body.fontSize = size;
    // The row setting maps to a line height factor: 10 gives 0.4 + 0.95 = 1.35.
    body.height = SettingUtils::editorLayoutRowSpacing().getValue() / 25.0 + 0.95;
    body.letterSpacing = letterSpacing();
    body = FontWeightUtils::applyOvFontWeight(body);
    const ReaderTextLayout bodyLayout(body);
    y += 20;
    // What the text may take: the whole picture's limit less everything else, and a line for the note.
    const qreal fixedBelow = 20 + footerHeight + footerBottom;
    // Two line pitches are set aside because the note below may wrap onto a second line. They are
    // reserved even if no note follows, as the cut is not known yet.
    const qreal room = maxHeight(m_width, m_pixelRatio) - y - fixedBelow - bodyLayout.pitch() * 2;
    // Whole lines only: a room of 1010 at a pitch of 30 gives 33 lines. At least one line is laid
    // out, even when the room is used up or negative.
    const int maxLines = std::max(1, int(std::floor(room / std::max<qreal>(1, bodyLayout.pitch()))));
    m_text = bodyLayout.layOut(m_article.text, inner, Qt::AlignLeft, maxLines);
    m_cut = m_text.isCut();
    m_shownLength = m_cut ? m_text.laidOutLength() : m_article.text.size();
    // Counts only the part of the chapter that is shown; the note and the page's toast both quote
    // this number.
    m_shownWords = StringUtils::_countWords(m_article.text.left(m_shownLength)).getWordsNumBySetting();
    m_textRect = QRectF(left, y, inner, m_text.height());
    y += m_text.height();
    if (m_cut) {
        m_note = bodyLayout.layOut(cutNote(m_shownWords), inner, Qt::AlignLeft, 2);
        m_noteRect = QRectF(left, y, inner, m_note.height());
        y += m_note.height();
    } else {
        // A relayout at another width may fit the whole text, so a note from an earlier layout has
        // to go.
        m_note = ReaderLaidText();
        m_noteRect = QRectF();
    }
    y += 20;

    // The footer of a short chapter is pushed down to 40 above the window's bottom: with a window
    // 800 high and y at 300 it starts at 760, while with y at 2000 it follows the text directly.
    const qreal block = std::max(y, m_windowSize.height() - 40);
    m_footerRect = QRectF(left, block, inner, footerHeight);
    m_height = block + footerHeight + footerBottom;
    m_footerStyle = FontWeightUtils::applyOvFontWeight([] {
        OvTextStyle footer = commonStyle();
        footer.fontSize = footerFontSize;
        return footer;
    }());
    // Rounded up so that the last fraction of a unit is not cropped.
    setFixedHeight(int(std::ceil(m_height)));
    updateGeometry();
    update();
}

void SharePicture::paintBackground(QPainter &painter, const QRect &area)
{
    if (m_bgColor || m_bgImage.isNull()) {
        painter.fillRect(area, m_bgColor.value_or(QColor(Qt::white)));
        return;
    }
    const QSizeF tile = m_windowSize;
    // A tile without height would divide by zero below and never advance the loop.
    if (tile.isEmpty())
        return;
    const qreal x = (width() - tile.width()) / 2;
    // Starts at the first tile that reaches into the area instead of at the top: with tiles 800
    // high and an area from 1700, first is 2 and drawing starts at 1600.
    const int first = std::max(0, int(std::floor(area.top() / tile.height())));
    for (qreal top = first * tile.height(); top < area.bottom() + 1 && top < height(); top += tile.height())
        painter.drawImage(QRectF(QPointF(x, top), tile), m_bgImage);
}

void SharePicture::paintFooter(QPainter &painter)
{
    const QFont font = m_footerStyle.toFont(footerFontSize);
    const OvTextPaint::Style mark{font, 0, 1, Qt::AlignRight | Qt::AlignVCenter};
    const QString appText = QString::fromUtf16(appMark);
    // The mark on the right is measured first and the book's name gets what remains, less a gap of
    // 10: in a footer 300 wide, a mark of 80 leaves 300 - 81 - 10 = 209.
    const qreal markWidth = OvTextPaint::measure(appText, m_footerRect.width(), mark).width() + 1;
    painter.setPen(m_footerStyle.paintColor());
    OvTextPaint::draw(painter, m_footerRect, appText, mark);
    const OvTextPaint::Style name{font, 0, 1, Qt::AlignLeft | Qt::AlignVCenter};
    const QRectF nameRect(m_footerRect.left(), m_footerRect.top(),
        std::max<qreal>(0, m_footerRect.width() - markWidth - 10), m_footerRect.height());
    OvTextPaint::draw(painter, nameRect, footerBookName(), name);
}

void SharePicture::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = event->rect();
    paintBackground(painter, area);
    // Shifts the exposed area into a text's own coordinates: an area from 1000 over a text that
    // starts at 150 becomes 850. The body can be very long, so it is told which part is exposed,
    // while the short texts are drawn whole.
    const auto visibleIn = [&area](const QRectF &rect) { return QRectF(area).translated(-rect.topLeft()); };
    if (m_titleRect.intersects(area))
        m_title.draw(painter, m_titleRect.topLeft());
    if (!m_authorRect.isEmpty() && m_authorRect.intersects(area))
        m_author.draw(painter, m_authorRect.topLeft());
    if (m_textRect.intersects(area))
        m_text.draw(painter, m_textRect.topLeft(), visibleIn(m_textRect));
    if (!m_noteRect.isEmpty() && m_noteRect.intersects(area))
        m_note.draw(painter, m_noteRect.topLeft());
    if (m_footerRect.intersects(area))
        paintFooter(painter);
}

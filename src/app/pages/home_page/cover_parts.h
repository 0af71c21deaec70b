#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// Pieces the book and group covers share.
namespace CoverParts {

inline constexpr const char *defaultCover = "assets/images/img_book_cover_default.png";
inline constexpr const char *shadowStrip = "assets/images/img_book_cover_shadow.png";
inline constexpr const char *moreIcon = "assets/icons/ic_common_more_horizontal.png";

// The size of a cover at a factor (96 x 1.2 by 128 x 1.2 units times the factor).
inline QSizeF coverSize(qreal scale)
{
    return {96 * 1.2 * scale, 128 * 1.2 * scale};
}

// The spine's shadow along the left edge of the cover, at half opacity.
void paintShadowStrip(QPainter &painter, const QRectF &cover);

// One line of the hover counts: label, number, unit ("字数：", "1200", "字").
struct CountLine
{
    QString label;
    QString number;
    QString unit;
};
// The count lines over a darkened box filling the cover, aligned left with 8 to spare.
void paintCounts(QPainter &painter, const QRectF &box, qreal radius, const QList<CountLine> &lines);

} // namespace CoverParts

// Paints on top of a cover's children; takes no pointer events.
class CoverOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoverOverlay)

public:
    explicit CoverOverlay(std::function<void(QPainter &)> paint, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void(QPainter &)> m_paint;
};

// The more button at a cover's lower right: the three dots in the tint (transparent keeps it active but unseen).
// Releasing a press on it reports the global release position; it takes the press, so the cover's own tap does not
// run.
class CoverMoreButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoverMoreButton)

public:
    CoverMoreButton(qreal iconSize, QColor tint, std::function<void(QPoint)> onRelease, QWidget *parent);

    QColor tint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qreal m_iconSize;
    QColor m_tint;
    std::function<void(QPoint)> m_onRelease;
    bool m_pressed = false;
};

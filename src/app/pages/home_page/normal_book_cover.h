#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"
#include "core/utils/reload_order.h"

class CoverMoreButton;
class CoverOverlay;
class OvImage;

struct NormalBookCoverOptions
{
    // Draw the default picture when the book has no cover.
    bool showDefaultCover = true;
    // Show the counts while the pointer rests on the cover (read from the database when the cover is made).
    bool showHoverInfo = true;
    // The more button at the lower right, opening the book's menu.
    bool showMoreButton = true;
    // Allow the spine's shadow (the shelf setting decides whether it shows).
    bool showShadow = true;
};

// A book's cover: its picture (or the default one, or nothing), the tag ribbon across the upper left corner, the
// spine's shadow, the counts under the pointer and the more button. Follows the three shelf settings of covers.
// Pointer presses outside the more button are left to the view around it.
class NormalBookCover final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NormalBookCover)

public:
    // scale: the size factor, already interface-scaled by the caller.
    NormalBookCover(Book book, qreal scale, NormalBookCoverOptions options = {}, QWidget *parent = nullptr);

    const Book &book() const { return m_book; }
    qreal scale() const { return m_scale; }
    const NormalBookCoverOptions &options() const { return m_options; }
    bool isHovered() const { return m_hovered; }
    // The picture shown, null when the cover shows none.
    OvImage *picture() const { return m_picture; }
    CoverMoreButton *moreButton() const { return m_more; }

    // What is drawn now, for tests.
    bool isShowingRibbon() const;
    bool isShowingShadow() const;
    QColor ribbonColor() const;
    // The ribbon's band in cover coordinates before it is turned.
    QRectF ribbonBand() const;

    QSize sizeHint() const override;

    // The shelf reloaded: the counts are read again at once when the pointer is on the cover, else when it next
    // comes, so a reload costs nothing for the covers no one looks at. Of overlapping reads the last issued wins.
    void markCountsStale();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void reloadCounts();
    static QCoro::Task<> loadCounts(QPointer<NormalBookCover> cover, Book book, quint64 ticket);
    void paintOverlay(QPainter &painter);
    void applyOpacity();

    Book m_book;
    qreal m_scale;
    NormalBookCoverOptions m_options;
    OvImage *m_picture = nullptr;
    CoverOverlay *m_overlay = nullptr;
    CoverMoreButton *m_more = nullptr;
    bool m_hovered = false;
    bool m_countsStale = false;
    ReloadOrder m_countsOrder;
};

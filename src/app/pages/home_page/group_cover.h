#pragma once

#include <QList>
#include <QWidget>

#include "core/database/group/group.h"

class CoverMoreButton;
class CoverOverlay;
class OvImage;

// A group as a tile holding small pictures of the covers of its first four books, with the spine's shadow, the
// counts under the pointer (from the row itself) and the more button. Draws no name.
class GroupCover final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupCover)

public:
    GroupCover(
        Group group, qreal scale, bool showMoreButton = true, bool showHoverInfo = true, QWidget *parent = nullptr);

    const Group &group() const { return m_group; }
    bool isHovered() const { return m_hovered; }
    const QList<OvImage *> &smallCovers() const { return m_smallCovers; }
    CoverMoreButton *moreButton() const { return m_more; }
    bool isShowingShadow() const;

    // Where the small cover at the index is drawn, in cover coordinates.
    static QRectF smallCoverRect(int index, qreal scale);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintOverlay(QPainter &painter);

    Group m_group;
    qreal m_scale;
    bool m_showHoverInfo;
    QList<OvImage *> m_smallCovers;
    CoverOverlay *m_overlay = nullptr;
    CoverMoreButton *m_more = nullptr;
    bool m_hovered = false;
};

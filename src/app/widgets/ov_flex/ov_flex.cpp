/*
 * Builds one QBoxLayout from a list of widgets: main-axis alignment becomes stretch items around
 * and between them, cross-axis alignment a flag on each widget. A child's flex is kept as a
 * property on the child and read while the constructor runs, so setFlex has to come before the
 * child is handed over; a later call does not reach the layout.
 */
#include "widgets/ov_flex/ov_flex.h"

#include <QBoxLayout>
#include <QVariant>

namespace {
constexpr const char *flexProperty = "ovFlex";
}

void OvFlex::setFlex(QWidget *child, int flex)
{
    child->setProperty(flexProperty, flex);
}

int OvFlex::flexOf(const QWidget *child)
{
    // A child without the property gives an invalid QVariant, which reads as 0: no share of the
    // free space.
    return child->property(flexProperty).toInt();
}

OvFlex::OvFlex(const QList<QWidget *> &children, OvFlexOptions options, QWidget *parent)
    : QWidget(parent)
{
    const bool row = options.direction == OvFlexDirection::Row;
    auto *layout = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(options.padding);
    layout->setSpacing(0);
    Qt::Alignment cross;
    switch (options.crossAxis) {
    case OvCrossAxis::Start:
        cross = row ? Qt::AlignTop : Qt::AlignLeft;
        break;
    case OvCrossAxis::End:
        cross = row ? Qt::AlignBottom : Qt::AlignRight;
        break;
    case OvCrossAxis::Center:
        cross = row ? Qt::AlignVCenter : Qt::AlignHCenter;
        break;
    // Without an alignment flag the child fills the cross axis.
    case OvCrossAxis::Stretch:
        break;
    }
    bool anyFlex = false;
    for (const QWidget *child : children)
        anyFlex = anyFlex || flexOf(child) > 0;
    // Free space goes to flexible children first; otherwise the main-axis alignment shares it out.
    const bool spread = !anyFlex && options.mainAxisMax;
    const OvMainAxis main = options.mainAxis;
    // Stretch factors are relative. With three children and 60 px left over, SpaceAround adds 1,
    // 2, 2, 1 and so 10, 20, 20, 10 px; SpaceEvenly adds 2 everywhere and so 15 px each.
    if (spread
        && (main == OvMainAxis::End || main == OvMainAxis::Center || main == OvMainAxis::SpaceAround
            || main == OvMainAxis::SpaceEvenly))
        layout->addStretch(main == OvMainAxis::SpaceAround ? 1 : 2);
    for (qsizetype i = 0; i < children.size(); ++i) {
        QWidget *child = children[i];
        if (i > 0 && spread
            && (main == OvMainAxis::SpaceBetween || main == OvMainAxis::SpaceAround || main == OvMainAxis::SpaceEvenly))
            layout->addStretch(2);
        layout->addWidget(child, flexOf(child), cross);
    }
    if (spread
        && (main == OvMainAxis::Start || main == OvMainAxis::Center || main == OvMainAxis::SpaceAround
            || main == OvMainAxis::SpaceEvenly))
        layout->addStretch(main == OvMainAxis::SpaceAround ? 1 : 2);
    // Maximum makes the size hint the upper limit on the main axis, so a surrounding layout does
    // not stretch the widget.
    if (!options.mainAxisMax)
        setSizePolicy(
            row ? QSizePolicy::Maximum : QSizePolicy::Preferred, row ? QSizePolicy::Preferred : QSizePolicy::Maximum);
}

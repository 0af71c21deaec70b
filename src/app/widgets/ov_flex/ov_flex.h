#pragma once

#include <QList>
#include <QMargins>
#include <QWidget>

enum class OvFlexDirection
{
    Row,
    Column
};

enum class OvMainAxis
{
    Start,
    End,
    Center,
    SpaceBetween,
    SpaceAround,
    SpaceEvenly
};

enum class OvCrossAxis
{
    Start,
    End,
    Center,
    Stretch
};

struct OvFlexOptions
{
    OvFlexDirection direction = OvFlexDirection::Row;
    OvMainAxis mainAxis = OvMainAxis::Start;
    // Min: as small as the children; Max: takes all the room it is given.
    bool mainAxisMax = true;
    OvCrossAxis crossAxis = OvCrossAxis::Center;
    QMargins padding;
};

// A row or a column of children with the usual main- and cross-axis alignments, optionally padded.
class OvFlex final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvFlex)

public:
    // Takes over the children; a child's "ovFlex" property (an int) is its share of the free space.
    OvFlex(const QList<QWidget *> &children, OvFlexOptions options = {}, QWidget *parent = nullptr);

    static void setFlex(QWidget *child, int flex);
    static int flexOf(const QWidget *child);
};

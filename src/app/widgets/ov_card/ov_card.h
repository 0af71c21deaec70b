#pragma once

#include <QList>
#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

// A titled group of rows on the card colour, a 0.5-high dividerE8 line between each two neighbours. An empty
// title gives the card alone; the highlight flag draws the title in danger instead of text99.
class OvCard final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvCard)

public:
    // Takes over the children.
    OvCard(const QString &title, bool highlight, const QList<QWidget *> &children, QWidget *parent = nullptr);

    int dividerCount() const;

protected:
    QWidget *onBuild() override;

private:
    QString m_title;
    bool m_highlight;
    QList<QPointer<QWidget>> m_children;
};

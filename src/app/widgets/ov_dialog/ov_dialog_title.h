#pragma once

#include "widgets/ov_view/ov_stateless_view.h"

// The title line of a bottom sheet: 16 px bold in text33 with 16 at the sides and 10 below; nothing at all for an
// empty title.
class OvDialogTitle final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDialogTitle)

public:
    explicit OvDialogTitle(QString title, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }

protected:
    QWidget *onBuild() override;

private:
    QString m_title;
};

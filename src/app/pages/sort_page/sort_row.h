#pragma once

#include <QPointer>
#include <QString>

#include "widgets/ov_view/ov_stateless_view.h"

class OvSvg;

// One row of the sort page: a 50-high bar in cardFF with the title on the left and the drag handle on the right,
// a 0.5 line under it. The handle is the same widget across rebuilds, so a drag source watching it keeps working.
class SortRow final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortRow)

public:
    static constexpr int barHeight = 50;
    static constexpr qreal lineHeight = 0.5;
    static constexpr int iconSize = 16;

    SortRow(QString id, QString title, QWidget *parent = nullptr);

    const QString &id() const { return m_id; }
    const QString &title() const { return m_title; }
    QWidget *handle() const { return m_handle; }

    // Dimmed while its picture is being dragged.
    void setLifted(bool lifted);
    bool isLifted() const { return m_lifted; }

protected:
    QWidget *onBuild() override;

private:
    QString m_id;
    QString m_title;
    QPointer<QWidget> m_handle;
    QPointer<OvSvg> m_icon;
    bool m_lifted = false;
};

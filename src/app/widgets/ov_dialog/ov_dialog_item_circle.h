#pragma once

#include <functional>

#include <QColor>

#include "widgets/ov_view/ov_stateless_view.h"

// A round icon button of action sheets: the icon tinted text33 in a 52 (scaled) circle of itemBgF4, the caption
// under it in one line, in danger when it stands for a destructive action.
class OvDialogItemCircle final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDialogItemCircle)

public:
    static constexpr quint32 captionGrey = 0xFF808080;

    OvDialogItemCircle(
        QString caption, QString iconPath, bool isDanger, std::function<void()> onTap, QWidget *parent = nullptr);

    const QString &caption() const { return m_caption; }
    bool isDanger() const { return m_isDanger; }
    // danger for a destructive action, else the fixed grey.
    QColor captionColor() const;
    QColor iconColor() const;

protected:
    QWidget *onBuild() override;

private:
    QString m_caption;
    QString m_iconPath;
    bool m_isDanger = false;
    std::function<void()> m_onTap;
};

#pragma once

#include <QString>
#include <QWidget>

// A picture of the assets at a fixed size, its corners rounded (the logos of the lock and about screens).
class OvRoundedAsset final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvRoundedAsset)

public:
    OvRoundedAsset(QString assetPath, QSize size, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_assetPath;
    qreal m_radius;
};

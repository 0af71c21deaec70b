#pragma once

#include <optional>

#include <QColor>
#include <QWidget>

// A vector icon from the assets at a fixed size (24 by 24 unless given); with a tint every drawn pixel takes the
// tint's colour, without one the icon keeps its own colours.
class OvSvg final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvSvg)

public:
    explicit OvSvg(const QString &assetPath, std::optional<QColor> tint = std::nullopt, int width = 24, int height = 24,
        QWidget *parent = nullptr);

    QString assetPath() const { return m_path; }
    void setTint(std::optional<QColor> tint);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    std::optional<QColor> m_tint;
};

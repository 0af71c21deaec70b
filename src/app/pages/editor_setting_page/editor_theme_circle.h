#pragma once

#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

// The circle of a built-in theme in the theme grids: the theme's colour, or its thumbnail stretched into the oval,
// inside a thin outline, optionally with a label centred on it; everything at the given opacity.
class EditorThemeCircle final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorThemeCircle)

public:
    struct Options
    {
        QSize size;
        QColor outline;
        qreal outlineWidth = 0.5;
        qreal opacity = 1;
        QString label;
        QColor labelColor;
        qreal labelSize = 12;
    };

    EditorThemeCircle(QString thumb, Options options, QWidget *parent = nullptr);

    QString label() const { return m_options.label; }
    QColor labelColor() const { return m_options.labelColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_thumb;
    Options m_options;
};

#pragma once

#include <QList>
#include <QWidget>

#include "core/utils/span_utils.h"

// Runs of plain text, some in their own colour (the found key in red), on at most the given number of lines; the
// last line shown ends in an ellipsis when the text does not fit. Never rich text.
class SpanLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpanLabel)

public:
    SpanLabel(QList<TextSpan> spans, QFont font, QColor color, QWidget *parent = nullptr);

    const QList<TextSpan> &spans() const { return m_spans; }
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TextSpan> m_spans;
    QFont m_font;
    QColor m_color;
};

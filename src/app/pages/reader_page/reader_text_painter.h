#pragma once

#include <QPointF>
#include <QString>

#include "widgets/ov_text/ov_text_style.h"

class QPainter;

// Paints one page's text in the reading style: laid out left to right at the width and painted from the
// top-left corner, without clipping or ellipsis, exactly as the page was cut.
class ReaderTextPainter final
{
public:
    ReaderTextPainter(QString text, OvTextStyle style);

    const QString &text() const { return m_text; }
    const OvTextStyle &style() const { return m_style; }

    void paint(QPainter &painter, QPointF topLeft, qreal width) const;

private:
    QString m_text;
    OvTextStyle m_style;
};

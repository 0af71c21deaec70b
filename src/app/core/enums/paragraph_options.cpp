/*
 * Turns a stored paragraph setting into the Chinese label for the writer; the match is exact, and
 * a value outside getList() gives a null QString.
 */
#include "core/enums/paragraph_options.h"

QString ParagraphIndent::label(const QString &value)
{
    if (value == u"zero")
        return QStringLiteral("缩进0字符");
    if (value == u"two")
        return QStringLiteral("缩进2字符");
    if (value == u"not")
        return QStringLiteral("不处理缩进");
    return QString();
}

QString ParagraphLine::label(const QString &value)
{
    if (value == u"zero")
        return QStringLiteral("无空行");
    if (value == u"one")
        return QStringLiteral("空一行");
    if (value == u"not")
        return QStringLiteral("不处理空行");
    return QString();
}

#pragma once

#include <QStringList>

// The stored values of the paragraph settings, in the order the choice lists show them.
class ParagraphIndent final
{
public:
    static QStringList getList() { return {QStringLiteral("zero"), QStringLiteral("two"), QStringLiteral("not")}; }
    static QString label(const QString &value);

private:
    ParagraphIndent() = delete;
};

class ParagraphLine final
{
public:
    static QStringList getList() { return {QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("not")}; }
    static QString label(const QString &value);

private:
    ParagraphLine() = delete;
};

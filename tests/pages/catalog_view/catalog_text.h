#pragma once

#include <QString>
#include <QStringList>

#include "core/beans/ov_node.h"
#include "core/helper/book_helper.h"
#include "support/test_env.h"

// The names of rows, as "第一卷 第1章 番外".
inline QString rowNames(const QList<OvNode> &rows)
{
    QStringList names;
    for (const OvNode &row : rows)
        names << (row.volume() ? row.volume()->name : row.article()->name);
    return names.join(QLatin1Char(' '));
}

// The stored catalogue of a book as "第一卷[第1章 第2章] 第二卷[] 番外 | 大纲 人物".
inline QString storedCatalog(const QString &bookId)
{
    QStringList parts;
    for (const OvNode &node : await(BookHelper::queryCatalogNodes(bookId, {}))) {
        if (node.hasChild)
            parts << node.volume()->name + QLatin1Char('[') + rowNames(node.children) + QLatin1Char(']');
        else
            parts << node.article()->name;
    }
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" | ") + rowNames(await(BookHelper::queryRelateNodes(bookId)));
}

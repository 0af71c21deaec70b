#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>

#include "core/database/article/article.h"
#include "widgets/ov_popup/ov_popup_item.h"

class BookLogic;
class QWidget;

// The menu of a chapter or related-note row.
class ArticleContextMenu final
{
public:
    static void show(const QWidget *context, QPoint globalPos, QPointer<BookLogic> bookLogic, const Article &article);
    // Seven entries for a chapter, six for a note (no "移至分卷").
    static QList<OvPopupItem> items(QPointer<BookLogic> bookLogic, const Article &article);

private:
    ArticleContextMenu() = delete;
};

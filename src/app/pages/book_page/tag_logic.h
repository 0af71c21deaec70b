#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "core/utils/observable.h"

class BookLogic;
class OvTextEditingController;

// One open chapter tab of the open book: the chapter's row and the text controllers of its title and body.
// Owned by the book's logic. GUI thread.
class TagLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TagLogic)

public:
    TagLogic(const Article &article, BookLogic *bookLogic);

    // The row shown in the tab, replaced by the stored row after each save.
    Observable<Article> &article() { return m_article; }
    const Article &articleRow() const { return m_article.value(); }
    const QString &articleId() const { return m_article.value().id; }
    OvTextEditingController *titleController() const { return m_titleController; }
    OvTextEditingController *textController() const { return m_textController; }

    // A newer row of the chapter arrived (from the server): the tab shows its title and text. The program writes
    // them, so nothing is saved, and the undo history starts afresh.
    void takeOver(const Article &row);

    // The tab became, or stopped being, the selected one.
    void onShow();
    void onHide();

    // The field's report of a changed body or title: stores it and shows the stored row.
    QCoro::Task<> saveText(QString text);
    QCoro::Task<> saveTitle(QString title);

Q_SIGNALS:
    // The undo history of the tab was dropped.
    void historyReset();

private:
    BookLogic *m_bookLogic = nullptr;
    Observable<Article> m_article;
    OvTextEditingController *m_titleController = nullptr;
    OvTextEditingController *m_textController = nullptr;
};

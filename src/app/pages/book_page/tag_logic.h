#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "core/utils/observable.h"

class BookLogic;

// One open chapter tab of the open book: the chapter's row and the title and body texts the tab shows.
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

    const QString &titleText() const { return m_title; }
    const QString &bodyText() const { return m_text; }
    // How often the undo history started afresh; a view drops its undo steps when it changes.
    int historyGeneration() const { return m_historyGeneration; }

    // The writer changed the title or the body: shown at once and saved without waiting.
    void editTitle(const QString &title);
    void editText(const QString &text);

    // A newer row of the chapter arrived (from the server): the tab shows it. This is not an edit: nothing is
    // saved, and the undo history starts afresh.
    void takeOver(const Article &row);

    // The tab became, or stopped being, the selected one.
    void onShow();
    void onHide();

    QCoro::Task<> saveText(QString text);
    QCoro::Task<> saveTitle(QString title);

Q_SIGNALS:
    void titleTextChanged();
    void bodyTextChanged();
    void historyReset();

private:
    BookLogic *m_bookLogic = nullptr;
    Observable<Article> m_article;
    QString m_title;
    QString m_text;
    int m_historyGeneration = 0;
};

#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// What runs before anything closes over chapters the writer typed (a tab, the editing screen, the window, a
// sign-out, the quit) or deletes them: it waits for their saves and, while a text or title is still not stored
// because its save failed, asks the writer what to do with it: try again now, save it to a plain-text file of the
// writer's choice, or close (delete) and lose it. The question goes by itself once the queue's own retry has stored
// every text it names, and the close (delete) goes on. GUI thread.
class ArticleCloseGuard final
{
public:
    // The answers of the question, in the order shown.
    enum class Answer
    {
        Retry = 0,
        SaveToFile = 1,
        Discard = 2,
    };

    // articleIds: the articles that close; empty for every article. True once none of them holds an unsaved text
    // (stored, written to a file, or let go by the writer), false when the writer keeps them open.
    static QCoro::Task<bool> mayClose(QStringList articleIds = {});
    // The same question before the articles are deleted, in the words of a delete (nothing is asked for an empty
    // list). True once the delete may go on: every text of them stored, let go by the writer, or written to a file
    // of the writer's. A text written to a file stays kept, so that the delete still puts it in the recycle bin
    // (ArticleUnsaved); false when the writer keeps the articles.
    static QCoro::Task<bool> mayDelete(QStringList articleIds);

    static const QString questionTitle;
    static const QStringList answers;
    static const QStringList deleteAnswers;
    static const QString retrying;
    // The question's message for the chapters' names and the reason of the failure.
    static QString questionMessage(const QStringList &names, const QString &reason);
    static QString deleteQuestionMessage(const QStringList &names, const QString &reason);

private:
    ArticleCloseGuard() = delete;
};

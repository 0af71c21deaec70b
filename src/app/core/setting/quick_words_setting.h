#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/setting/book_prefs.h"
#include "core/utils/observable.h"

// One book's quick phrases, stored under "spQuickWords_" + book id as the text of a JSON array of strings.
// Each change shows at once and is then saved; a save the store refuses (not open) puts the list back and throws
// SpError.
// An index outside the list (the list changed since it was read) changes and stores nothing.
class QuickWordsSetting final
{
    Q_DISABLE_COPY_MOVE(QuickWordsSetting)

public:
    explicit QuickWordsSetting(const QString &bookId);

    static QString keyOf(const QString &bookId) { return BookPrefs::quickWordsKey(bookId); }
    const QString &key() const { return m_key; }
    // The views of the phrase list read and subscribe to this.
    const ObservableList<QString> &value() const { return m_value; }

    QCoro::Task<> add(QString text);
    QCoro::Task<> update(qsizetype index, QString text);
    // Removes the phrase at the index.
    QCoro::Task<> remove(qsizetype index);
    // Takes the phrase out at from and puts it in at to of the shortened list.
    QCoro::Task<> move(qsizetype from, qsizetype to);

    // Drops a book's phrases (the book was deleted); a book that never had any is left alone.
    static QCoro::Task<> clear(QString bookId);

    static QString encode(const QStringList &phrases);
    // A stored text that is not a JSON array of strings gives no phrases.
    static QStringList decode(const QString &stored);

private:
    QCoro::Task<> save(QStringList before);

    QString m_key;
    ObservableList<QString> m_value;
};

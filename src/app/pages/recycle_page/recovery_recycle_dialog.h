#pragma once

#include <functional>
#include <optional>

#include <QList>

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"
#include "core/database/recycle/recycle.h"
#include "core/utils/observable.h"
#include "widgets/ov_view/ov_stateful_view.h"

// Restores recycle-bin rows into a chosen book as chapters or related notes. It acts on the rows it was opened
// with, whatever the page selects meanwhile; one confirm restores once.
class RecoveryRecycleDialog final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecoveryRecycleDialog)

public:
    RecoveryRecycleDialog(QList<Recycle> rows, std::function<void()> onDone, QWidget *parent = nullptr);

    const QList<Recycle> &rows() const { return m_rows; }
    ObservableList<Book> &books() { return m_books; }
    Observable<std::optional<Book>> &chosenBook() { return m_chosenBook; }
    Observable<QString> &type() { return m_type; }
    bool isRestoring() const { return m_restoring; }

    void chooseBook(qsizetype index);
    // "确定": checks the choices, restores, reports and closes. Ignored while a restore runs.
    QCoro::Task<> confirm();

    // What the restore reports: "恢复成功" only when every row came back.
    static QString outcomeText(int restored, int total);

protected:
    void onInit() override;
    QWidget *onBuild() override;

private:
    QCoro::Task<> loadBooks();
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildFooter();

    QList<Recycle> m_rows;
    std::function<void()> m_onDone;
    ObservableList<Book> m_books;
    Observable<std::optional<Book>> m_chosenBook;
    Observable<QString> m_type;
    bool m_restoring = false;
};

#pragma once

#include <QList>

#include "core/database/book/book.h"
#include "dialogs/bottom_dialog/sheet_grid.h"
#include "widgets/ov_dialog/ov_bottom_dialog.h"

// The action sheet of a book: edit, share, export, order the books around it, details, delete.
class BookBottomDialog final : public OvBottomDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookBottomDialog)

public:
    explicit BookBottomDialog(Book book, QWidget *parent = nullptr);

    const Book &book() const { return m_book; }
    // The buttons in order, with the actions they run once the sheet has closed.
    static QList<SheetButton> buttons(const Book &book);

protected:
    QWidget *buildBody() override;

private:
    Book m_book;
};

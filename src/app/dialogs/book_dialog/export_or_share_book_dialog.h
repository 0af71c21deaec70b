#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"
#include "core/utils/observable.h"
#include "dialogs/book_dialog/dialog_action.h"
#include "widgets/ov_view/ov_stateless_view.h"

// A book as one plain-text file: the writer ticks the chapters ("正文") and the related notes ("作品相关"), and
// the file is saved where they choose (export) or handed to the share layer (share).
class ExportOrShareBookDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportOrShareBookDialog)

public:
    ExportOrShareBookDialog(Book book, bool shareMode, QWidget *parent = nullptr);

    // Shows the dialog centred, dismissible; completes when it closed and the file was saved or shared.
    static QCoro::Task<> show(Book book, bool shareMode);

    // The file's name before it is made valid for the file system: the name, " - ", the author.
    static QString fileNameOf(const Book &book);
    // The text of the book with the chapters (volume by volume in order, then those outside every volume) when
    // withText, then the related notes when withNotes; every block ends in "\n\n".
    static QCoro::Task<QString> buildBookText(Book book, bool withText, bool withNotes);

    bool isShareMode() const { return m_shareMode; }
    const Book &book() const { return m_book; }
    Observable<bool> *textTick() const { return m_textTick; }
    Observable<bool> *notesTick() const { return m_notesTick; }
    const DialogAction &action() const { return m_action; }

    // The text as the ticks stand now.
    QCoro::Task<QString> generateBookText();
    // The action of "确定": with nothing ticked a toast and the dialog stays; otherwise the dialog closes and
    // the file is saved or shared. Completes when that finished. Only the first confirmation counts.
    QCoro::Task<> onConfirm();

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildFooter();

    Book m_book;
    bool m_shareMode = false;
    Observable<bool> *m_textTick = nullptr;
    Observable<bool> *m_notesTick = nullptr;
    bool m_confirmed = false;
    DialogAction m_action;
};

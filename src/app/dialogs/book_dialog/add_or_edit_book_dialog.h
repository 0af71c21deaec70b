#pragma once

#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"
#include "core/utils/observable.h"
#include "dialogs/book_dialog/dialog_action.h"
#include "widgets/ov_view/ov_stateless_view.h"

class OvImagePicker;
class OvTextEditingController;
class OvTextField;

// "新建作品" and "修改作品信息": the cover, the name, the author and the tag of a book. Neither a tap beside it
// nor back closes it; "确定" stores the book and closes it, "取消" closes it without a change.
class AddOrEditBookDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddOrEditBookDialog)

public:
    // Longest input the fields take while typing; a longer stored text is shown and kept as it is.
    static constexpr int maxNameLength = 100;
    static constexpr int maxAuthorLength = 100;
    static constexpr int maxFlagLength = 4;
    static constexpr int coverCropWidth = 360;
    static constexpr int coverCropHeight = 480;

    explicit AddOrEditBookDialog(std::optional<Book> book = std::nullopt, QWidget *parent = nullptr);

    // Opens the dialog for a new book (none) or for the book; completes when it closed and its save finished.
    static QCoro::Task<> show(std::optional<Book> book = std::nullopt);

    const std::optional<Book> &book() const { return m_book; }
    Observable<QString> *cover() const { return m_cover; }
    OvTextEditingController *nameController() const { return m_name; }
    OvTextEditingController *authorController() const { return m_author; }
    OvTextEditingController *flagController() const { return m_flag; }
    const DialogAction &action() const { return m_action; }

    // The action of "确定": refuses an empty name by toast, otherwise stores the book and closes the dialog. A
    // second press while the first one is storing does nothing.
    void onConfirm();

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildFooter();
    QWidget *buildRow(OvTextField *field, const QString &label);
    void styleField(OvTextField *field, const QString &hint);

    std::optional<Book> m_book;
    Observable<QString> *m_cover = nullptr;
    OvTextEditingController *m_name = nullptr;
    OvTextEditingController *m_author = nullptr;
    OvTextEditingController *m_flag = nullptr;
    // One field of each for the dialog's life (a controller is shown by one field at a time); builds restyle them.
    OvTextField *m_nameField = nullptr;
    OvTextField *m_authorField = nullptr;
    OvTextField *m_flagField = nullptr;
    DialogAction m_action;
};

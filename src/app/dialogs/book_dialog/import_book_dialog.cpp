#include "dialogs/book_dialog/import_book_dialog.h"

#include "core/backup/ov_file_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/book_confirm.h"

namespace {

QCoro::Task<> startImport()
{
    // The import reports its own outcome; the dialog does not wait for it.
    TaskUtils::fireAndForget(OvFileUtils::importOvFileBySelect(), QStringLiteral("import of a backup file"));
    co_return;
}

} // namespace

QCoro::Task<> ImportBookDialog::show()
{
    co_await BookConfirm::showThenStart(QStringLiteral("导入作品 - ov格式"),
        QStringLiteral("选择墨舟备份文件进行作品恢复（.ov格式）"), QStringLiteral("选择文件"), false,
        [] { return startImport(); });
}

/*
 * Imports a book from a picked backup file and reports the outcome. The path goes through a size
 * check on the archive's listing, unpacking into a temporary folder and parsing on the pool; then
 * the book row, its chapters and its notes are stored, in that order because the later rows need
 * the book's id. A failing step throws, and the selecting method turns the exception into one
 * logged and displayed text. Rows stored by an earlier step are not undone when a later one fails.
 */
#include "core/backup/ov_file_utils.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include "core/backup/ov_backup_batch.h"
#include "core/backup/ov_backup_parser.h"
#include "core/database/app_db.h"
#include "core/database/db_error.h"
#include "core/database/sql_utils.h"
#include "core/event/event_bus_utils.h"
#include "core/helper/book_helper.h"
#include "core/sync/sync_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/file_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcImport, "plumeo.import")

const QString failureTitle = QStringLiteral("导入失败");

// Callers rely on this never returning: they dereference the optional they have just tested right
// after the call.
[[noreturn]] void failImport(const QString &message)
{
    throw OvImportError(OvImportError::Kind::Importer, message);
}

// Takes the text by value because the task runs detached and may outlive the caller's string.
QCoro::Task<> showFailure(QString text)
{
    co_await UiBridge::instance().showMessage(failureTitle, text, QStringLiteral("确定"), true);
}

} // namespace

// The base class gets a UTF-8 copy for what(); m_message keeps the QString for display.
OvImportError::OvImportError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
{ }

QString OvImportError::displayText() const
{
    return m_kind == Kind::Importer ? QStringLiteral("Exception: ") + m_message : m_message;
}

QCoro::Task<> OvFileUtils::importOvFile(QString file)
{
    const QString folder
        = QDir(PathUtils::tempDir()).filePath(QStringLiteral("import/") + QString::number(TimeUtils::now()));
    // The archive's directory is checked first, so a backup that would be refused is refused before a single file
    // is written.
    const ZipExtractor::Listing listing = co_await TaskUtils::onPool([file] { return ZipExtractor().list(file); });
    if (!listing.isOk())
        throw OvImportError(OvImportError::Kind::FileSystem, listing.error);
    if (const QString refusal = OvBackupBatch::checkSizes(listing); !refusal.isEmpty())
        throw OvImportError(OvImportError::Kind::FileSystem, refusal);
    const FileResult unpacked = co_await FileUtils::unzip(file, folder);
    if (!unpacked.isOk())
        throw OvImportError(OvImportError::Kind::FileSystem, unpacked.error);

    // Reading, parsing and counting a long book runs on the pool, and its rows go to the database in one job,
    // so the window never waits on either.
    const OvBackupRead chapters = co_await TaskUtils::onPool([folder] { return OvBackupBatch::readChapters(folder); });
    if (!chapters.failure.isEmpty())
        throw OvImportError(OvImportError::Kind::FileSystem, chapters.failure);
    // A read can succeed and still yield no header, so this is tested before the dereference below
    // and before a book is created.
    if (!chapters.header)
        failImport(QStringLiteral("文件内容格式错误"));
    // Refers into chapters, which lives in the coroutine frame and so stays valid across the
    // awaits.
    const OvBackupHeader &header = *chapters.header;

    const std::optional<Book> book
        = co_await BookHelper::insert(header.name, header.author, header.flag, QString(), false, false);
    if (!book)
        failImport(QStringLiteral("作品创建失败"));

    // Taken once, so that chapters and notes are stored with the same time even if the import runs
    // past midnight.
    const qint64 now = TimeUtils::now();
    const qint64 today = TimeUtils::dayStart(now);
    try {
        // The job owns copies of the id and the rows; only the inner lambda, which runs inside the
        // job, captures by reference.
        co_await AppDb::run([bookId = book->id, rows = chapters.rows, now, today](QSqlDatabase &db) {
            SqlUtils::inTransaction(db, [&] { OvBackupBatch::storeChapters(db, bookId, rows, now, today); });
        });
    } catch (const DbError &e) {
        qCWarning(lcImport).noquote() << "storing the chapters failed:" << e.what();
        failImport(QStringLiteral("章节创建失败"));
    }
    // Fired before the notes are read, so listeners learn of the new book even if its notes fail.
    EventBusUtils::fire(EventBookAdd{});
    // The chapters' texts are changes to send, even when the notes fail below.
    SyncUtils::modifySync(false);

    const OvBackupRead notes = co_await TaskUtils::onPool([folder] { return OvBackupBatch::readNotes(folder); });
    if (!notes.failure.isEmpty())
        throw OvImportError(OvImportError::Kind::FileSystem, notes.failure);
    // A backup without notes is valid and skips the database job.
    if (!notes.rows.isEmpty()) {
        try {
            co_await AppDb::run([bookId = book->id, rows = notes.rows, now](QSqlDatabase &db) {
                SqlUtils::inTransaction(db, [&] { OvBackupBatch::storeNotes(db, bookId, rows, now); });
            });
        } catch (const DbError &e) {
            qCWarning(lcImport).noquote() << "storing the notes failed:" << e.what();
            failImport(QStringLiteral("作品相关创建失败"));
        }
    }

    // Reached only when the notes are stored or there were none; a notes failure leaves with just
    // the earlier call made.
    SyncUtils::modifySync(true);
}

QCoro::Task<> OvFileUtils::importOvFileBySelect()
{
    // Filled by the handlers and shown after them, when the loading dialog's scope has already
    // ended.
    QString failure;
    try {
        const QString path = co_await UiBridge::instance().pickFile(
            QStringLiteral("选择备份文件"), {QStringLiteral("备份文件 (*.ov)")});
        if (path.isEmpty())
            co_return;
        if (PathUtils::getExtension(path) != QLatin1String(".ov")) {
            TaskUtils::fireAndForget(
                showFailure(QStringLiteral("仅支持墨舟备份文件（.ov格式）")), QStringLiteral("import"));
            co_return;
        }
        // Closed on every way out, the failures included.
        const std::unique_ptr<UiLoading> loading
            = UiBridge::instance().showLoading(QStringLiteral("正在导入……"), false);
        // The dialog is dismissed here for an exception of whatever type, which then goes on to
        // the outer handlers that choose the text.
        try {
            co_await importOvFile(path);
        } catch (...) {
            loading->dismiss();
            throw;
        }
        loading->dismiss();
        UiBridge::toastLong(QStringLiteral("导入成功"));
    } catch (const OvImportError &e) {
        // This handler must stand before the one for std::exception, the base class, or the text
        // from displayText would be lost.
        failure = e.displayText();
    } catch (const DbError &e) {
        // The detail names the statement: it goes to the log, the writer gets the plain reason.
        qCWarning(lcImport).noquote() << "import failed in the database:" << e.what();
        failure = QStringLiteral("数据库操作失败，导入未完成");
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        qCWarning(lcImport).noquote() << "import failed:" << failure;
        // Not awaited, so the import task ends without waiting for the writer to close the
        // message.
        TaskUtils::fireAndForget(showFailure(failure), QStringLiteral("import"));
    }
}

QCoro::Task<> OvFileUtils::autoBackup()
{
    // Makes the empty body a coroutine, so that it yields a finished task.
    co_return;
}

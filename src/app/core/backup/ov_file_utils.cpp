#include "core/backup/ov_file_utils.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include "core/backup/ov_backup_parser.h"
#include "core/database/db_error.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/helper/volume_helper.h"
#include "core/sync/sync_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/file_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcImport, "plumeo.import")

const QString failureTitle = QStringLiteral("导入失败");

[[noreturn]] void failImport(const QString &message)
{
    throw OvImportError(OvImportError::Kind::Importer, message);
}

// The lines of one text file at the top of the unpacked folder.
QStringList readLines(const QString &folder, const QString &name)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.exists())
        throw OvImportError(
            OvImportError::Kind::FileSystem, QStringLiteral("无法读取“%1”：备份文件中没有此文件").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        throw OvImportError(
            OvImportError::Kind::FileSystem, QStringLiteral("无法读取“%1”：%2").arg(name, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw OvImportError(
            OvImportError::Kind::FileSystem, QStringLiteral("无法读取“%1”：%2").arg(name, file.errorString()));
    }
    const std::optional<QString> text = OvBackupParser::decodeUtf8(bytes);
    if (!text) {
        throw OvImportError(
            OvImportError::Kind::FileSystem, QStringLiteral("无法读取“%1”：文件不是 UTF-8 编码的文本").arg(name));
    }
    return OvBackupParser::splitLines(*text);
}

QCoro::Task<> showFailure(QString text)
{
    co_await UiBridge::instance().showMessage(failureTitle, text, QStringLiteral("确定"), true);
}

} // namespace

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
    const FileResult unpacked = co_await FileUtils::unzip(file, folder);
    if (!unpacked.isOk())
        throw OvImportError(OvImportError::Kind::FileSystem, unpacked.error);

    const QStringList lines = readLines(folder, OvBackupParser::chapterFile);
    const std::optional<OvBackupHeader> header = OvBackupParser::parseHeader(lines);
    if (!header)
        failImport(QStringLiteral("文件内容格式错误"));

    const std::optional<Book> book
        = co_await BookHelper::insert(header->name, header->author, header->flag, QString(), false, false);
    if (!book)
        failImport(QStringLiteral("作品创建失败"));

    std::optional<Volume> volume;
    const QList<OvBackupSection> chapters = OvBackupParser::parseChapters(lines);
    for (const OvBackupSection &chapter : chapters) {
        if (chapter.volumeName.isEmpty()) {
            volume.reset();
        } else if (!volume || volume->name != chapter.volumeName) {
            volume = co_await VolumeHelper::insert(chapter.volumeName, book->id, false);
            if (!volume)
                failImport(QStringLiteral("章节创建失败"));
        }
        const std::optional<Article> article = co_await ArticleHelper::insert(
            QStringLiteral("chapter"), chapter.title, book->id, volume ? volume->id : QString(), false);
        if (!article)
            failImport(QStringLiteral("章节创建失败"));
        co_await ArticleHelper::updateText(article->id, chapter.text);
    }

    const QList<OvBackupSection> notes = OvBackupParser::parseNotes(readLines(folder, OvBackupParser::notesFile));
    for (const OvBackupSection &note : notes) {
        const std::optional<Article> article
            = co_await ArticleHelper::insert(QStringLiteral("relate"), note.title, book->id, QString(), false);
        if (!article)
            failImport(QStringLiteral("作品相关创建失败"));
        co_await ArticleHelper::updateText(article->id, note.text);
    }

    SyncUtils::modifySync(true);
}

QCoro::Task<> OvFileUtils::importOvFileBySelect()
{
    QString failure;
    try {
        const QString path = co_await UiBridge::instance().pickFile(
            QStringLiteral("选择备份文件"), {QStringLiteral("备份文件 (*.ov)")});
        if (path.isEmpty())
            co_return;
        if (PathUtils::getExtension(path) != QLatin1String(".ov")) {
            TaskUtils::fireAndForget(
                showFailure(QStringLiteral("仅支持青简备份文件（.ov格式）")), QStringLiteral("import"));
            co_return;
        }
        // Closed on every way out, the failures included.
        const std::unique_ptr<UiLoading> loading
            = UiBridge::instance().showLoading(QStringLiteral("正在导入……"), false);
        try {
            co_await importOvFile(path);
        } catch (...) {
            loading->dismiss();
            throw;
        }
        loading->dismiss();
        UiBridge::toastLong(QStringLiteral("导入成功"));
    } catch (const OvImportError &e) {
        failure = e.displayText();
    } catch (const DbError &e) {
        failure = e.userMessage();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        qCWarning(lcImport).noquote() << "import failed:" << failure;
        TaskUtils::fireAndForget(showFailure(failure), QStringLiteral("import"));
    }
}

QCoro::Task<> OvFileUtils::autoBackup()
{
    co_return;
}

#include "core/utils/file_error_utils.h"

#include <cerrno>

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>

namespace {

struct Known
{
    int code;
    const char16_t *reason;
};

// The codes a writer meets; their texts are read from the same function the file classes take them from, so
// they match whatever words it uses.
const QList<Known> &knownCodes()
{
    static const QList<Known> s_known{
        {EACCES, u"没有访问权限"},
        {EPERM, u"没有访问权限"},
        {EROFS, u"所在的磁盘只允许读取"},
        {ENOSPC, u"磁盘空间不足"},
        {EDQUOT, u"磁盘空间不足"},
        {ENOENT, u"文件或文件夹不存在"},
        {ENOTDIR, u"路径中有一层不是文件夹"},
        {EISDIR, u"这是一个文件夹，不是文件"},
        {ENAMETOOLONG, u"文件名过长"},
        {EIO, u"读写磁盘时出错"},
        {EMFILE, u"打开的文件过多"},
        {ENFILE, u"打开的文件过多"},
        {EBUSY, u"文件正被占用"},
        {ETXTBSY, u"文件正被占用"},
        {EEXIST, u"文件已存在"},
        {EFBIG, u"文件过大"},
        {ELOOP, u"链接层数过多"},
    };
    return s_known;
}

// Whether text is the file classes' own message source (in whatever language the program's translator gives it),
// with any "%1" in it standing for a file name.
bool isMessage(const QString &text, const char *context, const char *source)
{
    const QString pattern = QCoreApplication::translate(context, source);
    const qsizetype at = pattern.indexOf(QLatin1String("%1"));
    if (at < 0)
        return text.contains(pattern);
    return text.startsWith(pattern.left(at)) && text.endsWith(pattern.mid(at + 2));
}

} // namespace

QString FileErrorUtils::reason(const QString &errorString)
{
    // The file classes' own texts, which carry no system code.
    if (isMessage(errorString, "QIODevice", "file to open is a directory")
        || isMessage(errorString, "QSaveFile", "Filename refers to a directory"))
        return QStringLiteral("这是一个文件夹，不是文件");
    if (isMessage(errorString, "QSaveFile", "Existing file %1 is not writable")
        || isMessage(errorString, "QSaveFile", "QSaveFile cannot open '%1' without direct write fallback enabled."))
        return QStringLiteral("文件不允许写入");
    for (const Known &known : knownCodes()) {
        const QString text = qt_error_string(known.code);
        if (!text.isEmpty() && errorString.contains(text, Qt::CaseInsensitive))
            return QString::fromUtf16(known.reason);
    }
    return QStringLiteral("文件操作失败");
}

QString FileErrorUtils::describe(const QString &what, const QString &path, const QString &errorString)
{
    return QStringLiteral("%1“%2”：%3").arg(what, QFileInfo(path).fileName(), reason(errorString));
}

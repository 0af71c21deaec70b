#include "core/helper/helper_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

#include "core/setting/quick_words_setting.h"
#include "core/setting/setting_utils.h"
#include "core/utils/string_utils.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcHelper, "plumeo.helper")

std::function<int(qsizetype)> &countDelay()
{
    static std::function<int(qsizetype)> s_delay;
    return s_delay;
}

} // namespace

bool HelperSupport::isOnlyTextMode()
{
    return SettingUtils::isOnlyTextMode().getValue();
}

QCoro::Task<WordsBean> HelperSupport::countWords(QString text)
{
    co_return co_await TaskUtils::onPool([text, delay = countDelay()] {
        if (delay)
            QThread::msleep(delay(text.size()));
        return StringUtils::_countWords(text);
    });
}

void HelperSupport::setCountDelay(std::function<int(qsizetype length)> delay)
{
    countDelay() = std::move(delay);
}

void HelperSupport::clearQuickWords(const QString &bookId)
{
    TaskUtils::fireAndForget(QuickWordsSetting::clear(bookId), QStringLiteral("clear quick phrases"));
}

bool HelperSupport::isLocalFile(const QString &path)
{
    return !path.isEmpty() && !path.startsWith(QStringLiteral("http"));
}

QString HelperSupport::copyFile(const QString &source, const QString &target)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(lcHelper).noquote() << "cannot create folder for" << target;
        return QString();
    }
    if (QFile::exists(target))
        QFile::remove(target);
    if (!QFile::copy(source, target)) {
        qCWarning(lcHelper).noquote() << "copy failed:" << source << "->" << target;
        return QString();
    }
    return target;
}

QString HelperSupport::appDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

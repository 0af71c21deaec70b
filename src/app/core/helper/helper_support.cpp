#include "core/helper/helper_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

#include "core/setting/quick_words_setting.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcHelper, "plumeo.helper")

// TODO: StringUtils::countWords replaces this once the word counter is there; this is its rule: ideographs
// U+4E00..U+9FA5 and runs of a-z, A-Z, 0-9 are words, blanks and line breaks nothing, every other unit a symbol.
HelperSupport::WordCounts count(const QString &text)
{
    HelperSupport::WordCounts counts;
    qint64 symbols = 0;
    auto isLatin
        = [](char16_t u) { return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u >= 0x4E00 && u <= 0x9FA5) {
            ++counts.text;
        } else if (isLatin(u)) {
            if (i + 1 == text.size() || !isLatin(text.at(i + 1).unicode()))
                ++counts.text;
        } else if (u != u'\r' && u != u'\n' && u != 0x3000 && u != u' ') {
            ++symbols;
        }
    }
    counts.all = counts.text + symbols;
    return counts;
}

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

QCoro::Task<HelperSupport::WordCounts> HelperSupport::countWords(QString text)
{
    co_return co_await TaskUtils::onPool([text, delay = countDelay()] {
        if (delay)
            QThread::msleep(delay(text.size()));
        return count(text);
    });
}

void HelperSupport::setCountDelay(std::function<int(qsizetype length)> delay)
{
    countDelay() = std::move(delay);
}

QString HelperSupport::msToStr(qint64 millis)
{
    return QDateTime::fromMSecsSinceEpoch(millis).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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

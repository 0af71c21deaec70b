/*
 * Wraps a setting, the counting and encoding of texts, and the clearing of quick phrases for the
 * other helpers. Counting and encoding run on the worker pool and share one replaceable delay
 * function.
 */
#include "core/helper/helper_support.h"

#include <QThread>

#include "core/setting/quick_words_setting.h"
#include "core/setting/setting_utils.h"
#include "core/utils/string_utils.h"
#include "core/utils/task_utils.h"

namespace {

// Returning a reference to the local static lets setCountDelay replace the very object that later
// counts copy.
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
    // The delay is copied into the job before the pool runs it, so a worker does not touch the
    // shared function while setCountDelay replaces it.
    co_return co_await TaskUtils::onPool([text, delay = countDelay()] {
        if (delay)
            QThread::msleep(delay(text.size()));
        return StringUtils::_countWords(text);
    });
}

QCoro::Task<EncodedText> HelperSupport::encodeText(EncodedText previous, QString text)
{
    // Moving previous into the job spares a copy of the earlier encoded text.
    co_return co_await TaskUtils::onPool([previous = std::move(previous), text, delay = countDelay()] {
        if (delay)
            QThread::msleep(delay(text.size()));
        return EncodedText::following(previous, text);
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

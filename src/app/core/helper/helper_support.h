#pragma once

#include <functional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/beans/words_bean.h"

// The few services of other modules that the domain operations lean on, in one place.
namespace HelperSupport {

// Whether shown word numbers count text only (the setting isOnlyTextMode).
bool isOnlyTextMode();

// Counts a text on the worker pool.
QCoro::Task<WordsBean> countWords(QString text);
// Tests make counts of some texts slow (milliseconds for a text length) to see that nothing depends on the
// order in which counts finish; an empty function restores full speed.
void setCountDelay(std::function<int(qsizetype length)> delay);

// Forgets a deleted book's quick phrases.
void clearQuickWords(const QString &bookId);

} // namespace HelperSupport

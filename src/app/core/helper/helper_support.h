#pragma once

#include <functional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/beans/words_bean.h"
#include "core/utils/encoded_text.h"

// The few services of other modules that the domain operations lean on, in one place.
namespace HelperSupport {

// Whether shown word numbers count text only (the setting isOnlyTextMode).
bool isOnlyTextMode();

// Counts a text on the worker pool.
QCoro::Task<WordsBean> countWords(QString text);
// Encodes and counts a text on the worker pool, from previous by what changed when previous holds another text of
// the same article (an empty one when there is none).
QCoro::Task<EncodedText> encodeText(EncodedText previous, QString text);
// Tests make counts of some texts slow (milliseconds for a text length) to see that nothing depends on the
// order in which counts finish; an empty function restores full speed.
void setCountDelay(std::function<int(qsizetype length)> delay);

// Forgets a deleted book's quick phrases.
void clearQuickWords(const QString &bookId);

} // namespace HelperSupport

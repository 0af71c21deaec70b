/*
 * Picks the displayed count by the current only-text setting.
 */
#include "core/beans/words_bean.h"

#include "core/setting/setting_utils.h"

qint64 WordsBean::getWordsNumBySetting() const
{
    return getWordsNum(SettingUtils::isOnlyTextMode().getValue());
}

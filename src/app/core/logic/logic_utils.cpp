/*
 * Supplies one program-wide observable text and the UUID tags that put() uses.
 */
#include "core/logic/logic_utils.h"

#include "core/utils/id_utils.h"

Observable<QString> &LogicUtils::ignoreRebuildError()
{
    static Observable<QString> value;
    return value;
}

QString LogicUtils::freshTag()
{
    return IdUtils::createUUID();
}

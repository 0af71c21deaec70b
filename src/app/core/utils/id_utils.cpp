/*
 * Hands out ids from a replaceable function held in a function-local static, or from QUuid while
 * none is set.
 */
#include "core/utils/id_utils.h"

#include <QUuid>

namespace {

std::function<QString()> &source()
{
    static std::function<QString()> s_source;
    return s_source;
}

} // namespace

QString IdUtils::createUUID()
{
    if (source())
        return source()();
    return QUuid::createUuid().toString(QUuid::Id128);
}

void IdUtils::setSource(std::function<QString()> s)
{
    source() = std::move(s);
}

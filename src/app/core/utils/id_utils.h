#pragma once

#include <functional>

#include <QString>

class IdUtils final
{
public:
    // A random version-4 UUID as 32 lower-case hexadecimal digits without dashes.
    static QString createUUID();

    // Tests replace the source of ids to get repeatable output; an empty function restores random ids.
    static void setSource(std::function<QString()> source);

private:
    IdUtils() = delete;
};

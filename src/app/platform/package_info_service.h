/*
 * Describes a program by four strings that compare member by member, and declares the interface
 * that hands them out as one value.
 */
#pragma once

#include <QString>

struct PackageInfo
{
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;

    bool operator==(const PackageInfo &) const = default;
};

// The name and version of the installed program.
class PackageInfoService
{
public:
    static constexpr const char *serviceName = "package information";

    virtual ~PackageInfoService() = default;
    virtual PackageInfo packageInfo() const = 0;
};

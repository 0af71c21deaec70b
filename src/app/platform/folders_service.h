#pragma once

#include <QString>

// The operating system's standard folders of the application.
class FoldersService
{
public:
    static constexpr const char *serviceName = "standard folders";

    virtual ~FoldersService() = default;
    // The application-support folder (not created here).
    virtual QString appSupportDir() const = 0;
    // The system's temporary folder.
    virtual QString systemTempDir() const = 0;
};

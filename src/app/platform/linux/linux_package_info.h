#pragma once

#include "platform/package_info_service.h"

// The program's name, identifier and the version set at build time.
class LinuxPackageInfo final : public PackageInfoService
{
public:
    PackageInfo packageInfo() const override;
};

#pragma once

#include "platform/folders_service.h"

// The XDG folders through QStandardPaths: application support is $XDG_DATA_HOME/<application>, the temporary
// folder is $TMPDIR (or /tmp).
class LinuxFolders final : public FoldersService
{
public:
    QString appSupportDir() const override;
    QString systemTempDir() const override;
};

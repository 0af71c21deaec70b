#pragma once

#include "platform/preference_store_service.h"

// The preference file lives in the application-support folder.
class LinuxPreferenceStore final : public PreferenceStoreService
{
public:
    QString storeFilePath() const override;
};

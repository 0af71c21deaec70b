#pragma once

#include <QString>

// Where the key-value preference store keeps its file.
class PreferenceStoreService
{
public:
    static constexpr const char *serviceName = "preference store";

    virtual ~PreferenceStoreService() = default;
    virtual QString storeFilePath() const = 0;
};

#pragma once

#include "platform/connectivity_service.h"

// Counts the machine as connected while any network interface other than the loopback is up with an address.
class LinuxConnectivity final : public ConnectivityService
{
public:
    bool hasNetwork() const override;
};

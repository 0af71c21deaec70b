#pragma once

// Whether the machine has any network at all. It does not reach any server.
class ConnectivityService
{
public:
    static constexpr const char *serviceName = "connectivity";

    virtual ~ConnectivityService() = default;
    virtual bool hasNetwork() const = 0;
};

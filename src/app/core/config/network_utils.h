#pragma once

// Whether the device has any network at all. Asks the platform only; it never reaches the server.
class NetworkUtils final
{
public:
    // False only when the platform reports no network; true when it cannot tell.
    static bool isConnected();

private:
    NetworkUtils() = delete;
};

#pragma once

#include <optional>

#include <QString>

// The platform and the device description sent with the configuration request.
class DeviceUtils final
{
public:
    enum class TargetPlatform
    {
        Android,
        IOS,
        MacOS,
        Windows,
        Linux,
    };

    static constexpr bool isAndroid = false;
    static constexpr bool isIOS = false;
#if defined(Q_OS_MACOS)
    static constexpr bool isMacOS = true;
#else
    static constexpr bool isMacOS = false;
#endif
#if defined(Q_OS_WIN)
    static constexpr bool isWindows = true;
#else
    static constexpr bool isWindows = false;
#endif
    static constexpr bool isLinux = !isMacOS && !isWindows;

    static TargetPlatform targetPlatform();
    // The word that names the platform to the server: in the user agent and in the update check.
    static QString platformWord();

    // Reads the device description once, after the privacy consent. Before it the three texts are empty.
    static void init();
    static QString sysVersion();
    static QString deviceManufacturer();
    static QString deviceModel();

    // Platform-dependent sizes. Every desktop build takes the mac size (its layouts were drawn for it), then
    // the desktop one, then the plain value.
    struct Sizes
    {
        std::optional<double> android;
        std::optional<double> desktop;
        std::optional<double> ios;
        std::optional<double> mac;
    };
    static double size(double value, const Sizes &sizes);

    static bool isTablet()
    {
        return false;
    }

private:
    DeviceUtils() = delete;
};

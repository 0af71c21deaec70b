#pragma once

#include <optional>

#include <QColor>

enum class Brightness
{
    light,
    dark,
};

// The system bars a page asks for. A desktop window has no system bars, so the requests only record what was
// asked; they are issued all the same, and tests read them back.
class SysBarController
{
public:
    // What one request asked for.
    struct Style
    {
        bool noBars = false; // full screen: no bars shown; else edge to edge
        QColor barColor;
        Brightness statusBarIcons = Brightness::light;
        Brightness statusBar = Brightness::light;
        Brightness navBarIcons = Brightness::dark;
        bool operator==(const Style &) const = default;
    };

    bool isFullScreen = false;
    std::optional<Brightness> statusBarBrightness;
    std::optional<Brightness> navBarBrightness;

    void setFullScreen(bool fullScreen);
    void setBarBrightness(std::optional<Brightness> status, std::optional<Brightness> navigation);
    void setSystemBars() const;
    static void setDefaultSystemBars();

    static Style lastApplied();
    static int applyCount();

private:
    static void apply(const Style &style);
};

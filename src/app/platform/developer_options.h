#pragma once

// Switches for developers, read from the host's environment and command line. None of them is a setting the
// writer sees.
class DeveloperOptions final
{
public:
    static constexpr const char *phoneEditorVariable = "PLUMEO_PHONE_EDITOR";
    static constexpr const char *phoneEditorSwitch = "--phone-editor";

    // A book opened from the shelf or the search shows its catalogue on a page of its own, where a tapped chapter
    // opens the phone-form editing screen: PLUMEO_PHONE_EDITOR=1 in the environment or --phone-editor on the
    // command line.
    static bool phoneEditor();

private:
    DeveloperOptions() = delete;
};

#pragma once

#include <functional>

#include <QString>
#include <QUrl>

// Opening addresses with the system, and the other small platform calls that have nothing to wait for.
class OpenUtils final
{
public:
    // Opens an http or https address in the default browser through the platform's URL opener; anything else is
    // refused. Not awaited, a failure is not reported.
    static void openBrowser(const QString &address);
    // There is no store page on this platform: nothing is opened.
    static void openStorePlumeo() { }

    // Tests replace the opener so nothing is launched; an empty function restores the system's.
    static void setOpener(std::function<void(const QUrl &)> opener);

private:
    OpenUtils() = delete;
};

class ClipboardUtils final
{
public:
    // Needs a QGuiApplication; without one nothing is copied.
    static void copy(const QString &text);

private:
    ClipboardUtils() = delete;
};

class VibrateUtils final
{
public:
    // This platform has no haptic device; the call has no effect.
    static void hapticFeedbackError() { }

private:
    VibrateUtils() = delete;
};

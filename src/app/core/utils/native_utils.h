#pragma once

#include <QStringList>

#include <qcoro/qcorotask.h>

class MethodChannel;

// Calls into the host program over the channel "ov_channel".
class NativeUtils final
{
public:
    static constexpr const char *channelName = "ov_channel";
    static constexpr const char *fontListMethod = "getMacFontList";

    static const MethodChannel &channel();

    // The family names of the installed fonts, as the host reports them. Throws MethodChannelError when the
    // host does not answer or answers with anything but a list of texts.
    static QCoro::Task<QStringList> getMacFontList();
    // There is no storage permission to ask for on the desktop.
    static QCoro::Task<bool> isGrantedAndroidStoragePermission();

private:
    NativeUtils() = delete;
};

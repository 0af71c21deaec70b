#pragma once

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QClipboard>

// Reads what another program offers on an X selection as UTF8_STRING, byte for byte. Qt hands that target over
// decoded, a U+FEFF at its start taken for a byte-order mark and dropped; read here, the text is what was copied.
// On a connection of its own, so nothing of the window's own X traffic is touched; blocks the calling thread until
// the owner answered, at most `wait`, as a paste waits for the data it pastes. GUI thread.
class LinuxX11Selection final
{
public:
    // At most this much is read; a larger copy is left to Qt's reading.
    static constexpr qsizetype maxBytes = 256 * 1024 * 1024;

    // The bytes of the clipboard (QClipboard::Clipboard) or the primary selection (QClipboard::Selection); nullopt
    // where the program does not run on X, the selection has no owner or no UTF8_STRING, or no answer came in time.
    static std::optional<QByteArray> utf8String(
        QClipboard::Mode mode, std::chrono::milliseconds wait = std::chrono::seconds(5));

private:
    LinuxX11Selection() = delete;
};

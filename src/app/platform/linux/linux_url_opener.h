#pragma once

#include "platform/url_opener_service.h"

// Hands http and https addresses to the desktop's default browser; anything else is refused.
class LinuxUrlOpener final : public UrlOpenerService
{
public:
    bool openUrl(const QUrl &url) override;
};

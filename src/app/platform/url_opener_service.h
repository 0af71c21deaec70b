#pragma once

#include <QUrl>

// Opens a web address in the default browser. Only http and https addresses are opened; the result says
// whether the address was handed over.
class UrlOpenerService
{
public:
    static constexpr const char *serviceName = "url opener";

    virtual ~UrlOpenerService() = default;
    virtual bool openUrl(const QUrl &url) = 0;

    static bool isWebUrl(const QUrl &url);
};

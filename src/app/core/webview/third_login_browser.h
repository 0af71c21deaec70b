#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QUrl>

class OvInAppBrowser;

// Runs a web sign-in: opens a service's authorisation page in an in-app browser and waits, page by page, for the
// service to send the browser to our redirect page with the authorisation code.
class ThirdLoginBrowser final
{
public:
    using OnCode = std::function<void(const QString &code)>;

    // Opens the address in a new browser window; the expected state is the address's own "state" parameter.
    // onCode gets the code at most once, after the window has closed itself; closing the window by hand ends the
    // attempt without a call. Returns the browser, or null when it could not be opened.
    static OvInAppBrowser *open(const QUrl &url, OnCode onCode);

    // The code a loaded page carries when it is the redirect page: the same scheme, host, port and path, no user
    // part, and exactly one "code" (not empty) and one "state" equal to the expected one. None for any other page.
    static std::optional<QString> codeFrom(const QUrl &loaded, const QUrl &redirect, const QString &expectedState);

    // A fresh unguessable state for one attempt.
    static QString newState();

private:
    ThirdLoginBrowser() = delete;
};

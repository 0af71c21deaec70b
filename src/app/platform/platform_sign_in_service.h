#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// What a sign-in with the platform's own account returns.
struct PlatformSignInResult
{
    QString authorizationCode;
    QString userIdentifier;
    QString givenName;
    QString familyName;
    QString identityToken;
    QString email;
    QString state;
};

// Sign-in with the account of the operating system. Throws a std::exception with a description when it is not
// available or fails.
class PlatformSignInService
{
public:
    static constexpr const char *serviceName = "platform sign-in";

    virtual ~PlatformSignInService() = default;
    virtual bool isAvailable() const = 0;
    virtual QCoro::Task<PlatformSignInResult> signIn(QString state) = 0;
};

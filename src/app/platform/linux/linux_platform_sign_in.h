#pragma once

#include "platform/platform_sign_in_service.h"

// Linux has no platform account to sign in with: the service says so and every sign-in fails.
class LinuxPlatformSignIn final : public PlatformSignInService
{
public:
    bool isAvailable() const override;
    QCoro::Task<PlatformSignInResult> signIn(QString state) override;
};

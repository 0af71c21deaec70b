/*
 * Reports sign-in as unavailable and fails each attempt.
 */
#include "platform/linux/linux_platform_sign_in.h"

#include <stdexcept>

bool LinuxPlatformSignIn::isAvailable() const
{
    return false;
}

QCoro::Task<PlatformSignInResult> LinuxPlatformSignIn::signIn(QString state)
{
    Q_UNUSED(state)
    throw std::runtime_error("当前系统不支持此登录方式");
    // Not reached, but co_return makes this a coroutine, so the exception arrives at the caller's
    // co_await.
    co_return PlatformSignInResult();
}

#pragma once

#include <memory>

#include "support/app_server.h"
#include "support/test_env.h"
#include "support/test_server.h"

// A fresh environment with the program's server on loopback, the program pointed at it and signed out.
// Construct in init(), destroy in cleanup().
class ServerFixture final
{
public:
    ServerFixture();
    ~ServerFixture();

    const TestEnv &env() const { return *m_env; }
    TestServer &http() { return *m_http; }
    AppServer &app() { return *m_app; }

    // Makes every request carry this token from now on (empty: signed out).
    void signIn(const QString &token);

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestServer> m_http;
    std::unique_ptr<AppServer> m_app;
};

/*
 * Points the program at a loopback server made afresh for each fixture. The token and hooks are
 * process-wide, so they are reset both on construction, against leftovers of an earlier test, and
 * on destruction.
 */
#include "support/server_fixture.h"

#include "core/config/app_update_utils.h"
#include "core/http/http.h"
#include "core/http/http_client.h"
#include "core/http/urls.h"

namespace {

void resetProgramState()
{
    HttpClient::setTokenProvider({});
    Http::setStallTimeout(std::chrono::minutes(1));
    AppUpdateUtils::setDialogOpener({});
    AppUpdateUtils::setFileOpener({});
}

} // namespace

ServerFixture::ServerFixture()
    : m_env(std::make_unique<TestEnv>())
    , m_http(std::make_unique<TestServer>())
    , m_app(std::make_unique<AppServer>(*m_http))
{
    resetProgramState();
    // Needs the server to be listening already, since the address contains its port.
    await(Urls::setServerBase(m_http->baseUrl()));
}

ServerFixture::~ServerFixture()
{
    resetProgramState();
}

void ServerFixture::signIn(const QString &token)
{
    HttpClient::setTokenProvider([token] { return token; });
}

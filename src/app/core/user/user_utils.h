#pragma once

#include <functional>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/user/user.h"
#include "core/utils/observable.h"

// The signed-in account: one program-wide observable, its storage, its refresh from the server, sign-out and
// the profile actions of the user page. GUI thread.
//
// The record is kept in the preference "user" without its token and password; those two live in the system's
// credential store and nowhere else.
class UserUtils final
{
public:
    static constexpr const char *prefKey = "user";
    static constexpr const char *tokenKey = "user.token";
    static constexpr const char *passwordKey = "user.password";

    // The current user, none when signed out. Its first read starts filling it from the stored record.
    static Observable<std::optional<User>> &user();
    static bool hasLogin();
    // The token sent with every request; empty when signed out.
    static QString token();
    // Changes whenever who is signed in changes (sign-in of another account, sign-out), so work that waited on
    // the server can tell that its answer belongs to a session that is over.
    static quint64 session();

    // Fills user() from the stored record once (later calls return at once). Also makes the server client send
    // this user's token.
    static QCoro::Task<> load();
    // Reads the stored record again (after the preference store was opened on another file).
    static QCoro::Task<> reload();
    // The server client asks this provider for the token of each request.
    static void installTokenProvider();

    // The stored record with its two secrets joined; none when nothing readable is stored or its token cannot be
    // read (from the store, or from this run's sign-in of the same user).
    static QCoro::Task<std::optional<User>> getUserFromLocal();
    // Stores the record (secrets to the credential store), then sets user() to the stored form. False when the
    // credential store could not take the secrets: the user is then signed in for this run only.
    static QCoro::Task<bool> saveUserToLocal(User user);
    // Signed in only: fetches the record again and stores it; a frozen account is signed out. Failures are
    // silent; an answer that arrives after a sign-out or a change of account writes nothing.
    static QCoro::Task<> refreshUser();

    // The sign-out core: timers stopped, pending chapter saves finished, the seven tables emptied, the record
    // and its secrets removed, user() none, the screen tree restarted.
    static QCoro::Task<> _exitLogin();
    // For a closed or deleted account: signs out without sending anything, then says so.
    static QCoro::Task<> exitLoginByDeleteAccount();
    // The user's own sign-out: asks, sends pending changes and refuses while any remain.
    static QCoro::Task<> checkSyncAndExitLogin();

    // How the user signs in, as the user page shows it.
    static QString getLoginType();
    static void copyUserId();
    static QCoro::Task<> changeLoginType();
    static QCoro::Task<> modifyNickName();
    static QCoro::Task<> modifyAvatar();

    // Where the avatar picture comes from: a square picture of 300 by 300 as a file path, "" when cancelled.
    // By default ImagePickUtils::pickImage(300, 300); tests put in their own.
    using AvatarPicker = std::function<QCoro::Task<QString>()>;
    static void setAvatarPicker(AvatarPicker picker);

    // The support address named in the login-type notice.
    static constexpr const char *supportEmail = "support@plumeo.app";

private:
    UserUtils() = delete;
};

#pragma once

#include <functional>

#include <QString>

// The first-start privacy consent, remembered in the setting isAgreeAgreement.
class AgreementUtils final
{
public:
    static constexpr const char *privacyPath = "/page/agreement.html";
    static constexpr const char *userAgreementPath = "/page/agreementUser.html";
    // The colour of the two policy links.
    static constexpr quint32 linkColor = 0xFF009BEE;

    // With the consent given before, runs onAgree at once. Otherwise shows the consent dialog over the window
    // (neither back nor a press beside it closes it) and returns: its agree button stores the consent, closes
    // the dialog and runs onAgree; its refuse button runs onRefuse and leaves the dialog open.
    static void check(std::function<void()> onAgree, std::function<void()> onRefuse);

    // The address of a page of the makers' website ("/page/..."), as the policy links open it.
    static QString pageAddress(const QString &path);

private:
    AgreementUtils() = delete;
};

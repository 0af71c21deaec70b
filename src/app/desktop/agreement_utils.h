#pragma once

#include <functional>

// The first-start privacy consent, remembered in the setting isAgreeAgreement.
class AgreementUtils final
{
public:
    // With the consent given before, runs onAgree at once. Otherwise shows the consent dialog over the window
    // (neither back nor a press beside it closes it) and returns: its agree button stores the consent, closes
    // the dialog and runs onAgree; its refuse button runs onRefuse and leaves the dialog open.
    static void check(std::function<void()> onAgree, std::function<void()> onRefuse);

private:
    AgreementUtils() = delete;
};

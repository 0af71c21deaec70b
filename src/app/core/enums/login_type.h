#pragma once

#include "core/enums/enum_texts.h"

// The ways to sign in, in this order (indexes 0 to 3).
enum class LoginType
{
    Phone,
    Qq,
    Wx,
    Apple,
};

template <> struct EnumTexts<LoginType>
{
    static constexpr std::array<EnumEntry<LoginType>, 4> entries{{
        {LoginType::Phone, u"LoginType.phone", u"手机号"},
        {LoginType::Qq, u"LoginType.qq", u"QQ"},
        {LoginType::Wx, u"LoginType.wx", u"微信"},
        {LoginType::Apple, u"LoginType.apple", u"Apple"},
    }};
};

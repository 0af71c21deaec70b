#pragma once

#include "core/enums/enum_texts.h"

// Whether the application follows the system's light or dark appearance or forces one of them.
enum class ThemeMode
{
    System,
    Light,
    Dark,
};

template <> struct EnumTexts<ThemeMode>
{
    static constexpr std::array<EnumEntry<ThemeMode>, 3> entries{{
        {ThemeMode::System, u"system", u""},
        {ThemeMode::Light, u"light", u""},
        {ThemeMode::Dark, u"dark", u""},
    }};
};

#pragma once

#include "core/enums/enum_texts.h"

// Weight of the editor text; the setting stores the member's name.
enum class OvFontWeight
{
    SlightlyThin,
    Normal,
    SlightlyBold,
    Bold,
};

template <> struct EnumTexts<OvFontWeight>
{
    static constexpr std::array<EnumEntry<OvFontWeight>, 4> entries{{
        {OvFontWeight::SlightlyThin, u"slightlyThin", u"略细"},
        {OvFontWeight::Normal, u"normal", u"常规"},
        {OvFontWeight::SlightlyBold, u"slightlyBold", u"略粗"},
        {OvFontWeight::Bold, u"bold", u"粗体"},
    }};
};

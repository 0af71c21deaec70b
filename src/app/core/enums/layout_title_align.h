#pragma once

#include "core/enums/enum_texts.h"

// Alignment of the chapter title above the text; Hide shows no title line.
enum class LayoutTitleAlign
{
    Left,
    Center,
    Right,
    Hide,
};

template <> struct EnumTexts<LayoutTitleAlign>
{
    static constexpr std::array<EnumEntry<LayoutTitleAlign>, 4> entries{{
        {LayoutTitleAlign::Left, u"left", u"居左"},
        {LayoutTitleAlign::Center, u"center", u"居中"},
        {LayoutTitleAlign::Right, u"right", u"居右"},
        {LayoutTitleAlign::Hide, u"hide", u"隐藏"},
    }};
};

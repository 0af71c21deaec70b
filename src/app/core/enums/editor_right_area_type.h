#pragma once

#include "core/enums/enum_texts.h"

// The panel in the right area of the desktop editing screen. Hide is stored as the empty text and shows no area.
enum class EditorRightAreaType
{
    Hide,
    Theme,
    Font,
    Layout,
    Line,
    History,
    More,
};

template <> struct EnumTexts<EditorRightAreaType>
{
    static constexpr std::array<EnumEntry<EditorRightAreaType>, 7> entries{{
        {EditorRightAreaType::Hide, u"", u""},
        {EditorRightAreaType::Theme, u"theme", u""},
        {EditorRightAreaType::Font, u"font", u""},
        {EditorRightAreaType::Layout, u"layout", u""},
        {EditorRightAreaType::Line, u"line", u""},
        {EditorRightAreaType::History, u"history", u""},
        {EditorRightAreaType::More, u"more", u""},
    }};
};

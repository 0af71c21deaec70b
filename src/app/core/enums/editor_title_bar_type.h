/*
 * Gives each title bar style a stored text and a Chinese label, which the EnumUtils functions find
 * by scanning the table from its first entry.
 */
#pragma once

#include "core/enums/enum_texts.h"

// Style of the desktop editing screen's title bar.
enum class EditorTitleBarType
{
    LabelAndIcon,
    OnlyIcon,
    OnlyLabel,
};

template <> struct EnumTexts<EditorTitleBarType>
{
    static constexpr std::array<EnumEntry<EditorTitleBarType>, 3> entries{{
        {EditorTitleBarType::LabelAndIcon, u"labelAndIcon", u"图标+标题"},
        {EditorTitleBarType::OnlyIcon, u"onlyIcon", u"仅图标"},
        {EditorTitleBarType::OnlyLabel, u"onlyLabel", u"仅标题"},
    }};
};

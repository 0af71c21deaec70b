#pragma once

#include <QString>

#include "core/enums/enum_texts.h"

// Styles of the reading mode.
enum class ReaderStyle
{
    Editor,
    White,
    Eye,
    Pink,
    Parchment,
};

template <> struct EnumTexts<ReaderStyle>
{
    static constexpr std::array<EnumEntry<ReaderStyle>, 5> entries{{
        {ReaderStyle::Editor, u"editor", u"编辑器"},
        {ReaderStyle::White, u"white", u"纯白"},
        {ReaderStyle::Eye, u"eye", u"护眼"},
        {ReaderStyle::Pink, u"pink", u"粉色"},
        {ReaderStyle::Parchment, u"parchment", u"羊皮纸"},
    }};
};

class ReaderStyles final
{
public:
    // The background: the decimal text of an ARGB colour, a picture path, or empty for the editor's own background.
    static QString background(ReaderStyle style);
    // The text colour as ARGB, or -1 when the editor's text colour is used.
    static qint64 textColor(ReaderStyle style);

private:
    ReaderStyles() = delete;
};

#pragma once

// The card of the phone-form editor settings page that is highlighted.
enum class EditorSettingType
{
    Compose,
    Other,
};

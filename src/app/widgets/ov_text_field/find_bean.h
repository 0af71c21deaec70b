#pragma once

// One occurrence of the find text in a field's text. Offsets count UTF-16 units; end is exclusive.
struct FindBean
{
    int start = 0;
    int end = 0;

    bool operator==(const FindBean &) const = default;
};

#pragma once

// State of the update download; never stored.
enum class DownloadStatus
{
    Ready,
    Downloading,
    Success,
    Fail,
};

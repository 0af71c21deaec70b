#pragma once

#include <variant>

#include <QString>
#include <QStringList>

#include "core/database/article/article.h"
#include "core/database/volume/volume.h"

// The 18 kinds of data change announced on the event bus. Payloads are plain values.
struct EventGroupAdd
{ };
struct EventGroupUpdate
{ };
struct EventGroupDelete
{ };
struct EventGroupSort
{ };
struct EventBookAdd
{ };
struct EventBookUpdate
{
    QString bookId;
};
struct EventBookDelete
{ };
struct EventBookSort
{ };
struct EventVolumeAdd
{
    Volume volume;
};
struct EventVolumeUpdate
{
    Volume volume;
};
struct EventVolumeDelete
{
    QString bookId;
};
struct EventVolumeSort
{ };
struct EventArticleAdd
{
    Article article;
};
struct EventArticleUpdate
{
    Article article;
};
struct EventArticleDelete
{
    Article article;
};
struct EventArticleSort
{
    QString bookId;
    QString type;
};
struct EventMoveToVolume
{
    Article article;
};
struct EventSyncSuccess
{
    // Articles the exchange deleted whose latest text had not been stored: it went to the recycle bin, and the
    // writer has been told.
    QStringList unsavedInBin;
};

using Event
    = std::variant<EventGroupAdd, EventGroupUpdate, EventGroupDelete, EventGroupSort, EventBookAdd, EventBookUpdate,
        EventBookDelete, EventBookSort, EventVolumeAdd, EventVolumeUpdate, EventVolumeDelete, EventVolumeSort,
        EventArticleAdd, EventArticleUpdate, EventArticleDelete, EventArticleSort, EventMoveToVolume, EventSyncSuccess>;

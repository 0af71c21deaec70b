/*
 * Keeps one process-wide list of services, each stored type-erased beside its interface type and
 * name. Storing, lookup and removal all search that list by type, so it holds at most one entry
 * per type.
 */
#include "platform/platform_services.h"

#include <QList>

namespace {

struct Entry
{
    std::type_index type;
    QString name;
    std::shared_ptr<void> service;
};

QList<Entry> &entries()
{
    // Built on first use, so a call made during static initialisation finds it ready.
    static QList<Entry> s_entries;
    return s_entries;
}

} // namespace

void PlatformServices::putService(std::type_index type, const QString &name, std::shared_ptr<void> service)
{
    for (Entry &entry : entries()) {
        if (entry.type == type) {
            // Only the pointer changes; the entry keeps its place and its first name.
            entry.service = std::move(service);
            return;
        }
    }
    entries().append(Entry{type, name, std::move(service)});
}

std::shared_ptr<void> PlatformServices::getService(std::type_index type)
{
    for (const Entry &entry : entries()) {
        if (entry.type == type)
            return entry.service;
    }
    return nullptr;
}

void PlatformServices::removeService(std::type_index type)
{
    entries().removeIf([type](const Entry &entry) { return entry.type == type; });
}

QStringList PlatformServices::registeredNames()
{
    QStringList names;
    for (const Entry &entry : entries())
        names.append(entry.name);
    return names;
}

void PlatformServices::clear()
{
    entries().clear();
}

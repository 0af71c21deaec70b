/*
 * Keeps logic objects in one list in order of registration; add() first releases an earlier match
 * of type and tag. Every removal goes through releaseEntry(), which unlists the object, runs
 * onClose and defers deletion. Owners lead to releases either through releaseWithin() or through
 * their destroyed signal.
 */
#include "core/logic/logic_registry.h"

#include <algorithm>

namespace {

// An object counts as within itself.
bool isWithin(const QObject *object, const QObject *root)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == root)
            return true;
    }
    return false;
}

} // namespace

LogicRegistry &LogicRegistry::instance()
{
    static LogicRegistry registry;
    return registry;
}

void LogicRegistry::add(std::type_index type, LogicBase *logic, const QString &tag, QObject *owner, bool permanent)
{
    Q_ASSERT(logic);
    if (!logic)
        return;
    release(type, tag);
    logic->setParent(this);
    logic->m_tag = tag;
    logic->m_permanent = permanent;
    m_entries.append(Entry{type, tag, logic, owner, owner, permanent});
    if (owner) {
        // One connection per owner is enough; UniqueConnection refuses functors, so check by hand.
        const bool watched = std::any_of(
            m_entries.cbegin(), m_entries.cend() - 1, [owner](const Entry &e) { return e.ownerKey == owner; });
        if (!watched)
            connect(owner, &QObject::destroyed, this, &LogicRegistry::ownerDestroyed);
    }
    // Runs last, so onInit can already find its own object and register others.
    logic->onInit();
}

LogicBase *LogicRegistry::lookup(std::type_index type, const QString &tag) const
{
    for (const Entry &e : m_entries) {
        if (e.type == type && e.tag == tag && e.logic)
            return e.logic;
    }
    return nullptr;
}

bool LogicRegistry::release(std::type_index type, const QString &tag)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).type == type && m_entries.at(i).tag == tag) {
            releaseEntry(i);
            return true;
        }
    }
    return false;
}

void LogicRegistry::releaseEntry(qsizetype index)
{
    // Take the entry out first: onClose may register or release other objects.
    const Entry entry = m_entries.takeAt(index);
    LogicBase *logic = entry.logic;
    // The pointer is null if the object was deleted elsewhere; then only the entry goes.
    if (!logic || logic->m_closed)
        return;
    logic->m_closed = true;
    logic->onClose();
    logic->deleteLater();
}

void LogicRegistry::releaseWithin(const QObject *root)
{
    // Goes backwards and rechecks the size because an onClose may remove further entries, which
    // could leave i past the end.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (i >= m_entries.size())
            continue;
        const Entry &e = m_entries.at(i);
        if (!e.permanent && e.owner && isWithin(e.owner, root))
            releaseEntry(i);
    }
}

void LogicRegistry::ownerDestroyed(QObject *owner)
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (i >= m_entries.size())
            continue;
        const Entry &e = m_entries.at(i);
        // The QPointer to the owner is already null when destroyed() is emitted, hence the
        // comparison by address.
        if (e.ownerKey == owner && !e.permanent)
            releaseEntry(i);
    }
}

void LogicRegistry::clear()
{
    // Looks at the list anew each round, so objects registered by an onClose are released as well.
    while (!m_entries.isEmpty())
        releaseEntry(m_entries.size() - 1);
}

#pragma once

#include <typeindex>
#include <typeinfo>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/logic/logic_base.h"

// The program's registry of logic objects, found by type and optional tag. GUI thread only.
//
// Lifetimes: an object registered with an owner (the screen that made it) is released when the registry is told
// that the owner's route closed (releaseWithin) or, at the latest, when the owner is destroyed; a permanent object
// lives until clear(), which the restart of the screen tree calls. Releasing runs onClose and deletes the object
// later, so a release from inside one of the object's own handlers is safe.
class LogicRegistry final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogicRegistry)

public:
    static LogicRegistry &instance();

    // Registers the object under its static type T and the tag, takes ownership and runs onInit. An object already
    // registered under the same type and tag is released first. Returns the object.
    template <typename T> T *put(T *logic, const QString &tag = {}, QObject *owner = nullptr, bool permanent = false)
    {
        static_assert(std::is_base_of_v<LogicBase, T>);
        add(std::type_index(typeid(T)), logic, tag, owner, permanent);
        return logic;
    }

    // The object registered under T and the tag, or null.
    template <typename T> T *find(const QString &tag = {}) const
    {
        return static_cast<T *>(lookup(std::type_index(typeid(T)), tag));
    }

    template <typename T> bool isRegistered(const QString &tag = {}) const
    {
        return lookup(std::type_index(typeid(T)), tag) != nullptr;
    }

    // Releases the object under T and the tag, permanent or not. Returns whether one was registered.
    template <typename T> bool remove(const QString &tag = {}) { return release(std::type_index(typeid(T)), tag); }

    // Releases every non-permanent object whose owner is root or lies below it in the QObject tree.
    void releaseWithin(const QObject *root);
    // Releases everything, permanent objects included, newest first.
    void clear();
    int count() const { return m_entries.size(); }

private:
    struct Entry
    {
        std::type_index type;
        QString tag;
        QPointer<LogicBase> logic;
        QPointer<QObject> owner;
        // Compared, never dereferenced: identifies the owner in its destroyed() signal.
        const QObject *ownerKey = nullptr;
        bool permanent = false;
    };

    LogicRegistry() = default;

    void add(std::type_index type, LogicBase *logic, const QString &tag, QObject *owner, bool permanent);
    LogicBase *lookup(std::type_index type, const QString &tag) const;
    bool release(std::type_index type, const QString &tag);
    void releaseEntry(qsizetype index);
    void ownerDestroyed(QObject *owner);

    QList<Entry> m_entries;
};

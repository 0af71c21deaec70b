#pragma once

#include <QString>

#include "core/logic/logic_registry.h"
#include "core/utils/observable.h"

// How screens register and find their logic objects.
class LogicUtils final
{
public:
    // Registers the logic under its type and a fresh random tag, bound to the screen that made it: every opening of a
    // screen gets its own object, released when that screen's route closes. Returns the object.
    template <typename T> static T *put(T *logic, QObject *screen)
    {
        return LogicRegistry::instance().put(logic, freshTag(), screen, false);
    }

    // Registers the logic under its type alone, bound to the screen: found by type (find<T>()) while the screen lives.
    template <typename T> static T *putByType(T *logic, QObject *screen)
    {
        return LogicRegistry::instance().put(logic, QString(), screen, false);
    }

    // Registers the logic under its type without a tag, kept until the screen tree restarts.
    template <typename T> static T *putPermanent(T *logic)
    {
        return LogicRegistry::instance().put(logic, QString(), nullptr, true);
    }

    template <typename T> static T *find(const QString &tag = {}) { return LogicRegistry::instance().find<T>(tag); }

    // Always "": a reactive view may watch it so that it observes at least one value.
    static Observable<QString> &ignoreRebuildError();

private:
    static QString freshTag();

    LogicUtils() = delete;
};

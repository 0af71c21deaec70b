#pragma once

#include <memory>
#include <typeindex>

#include <QString>
#include <QStringList>

// The native services the host registers at start-up, found by their interface type. Each interface names
// itself with a static `serviceName`; registering the same interface again replaces the earlier instance (tests
// swap in recording ones). GUI thread only.
class PlatformServices final
{
public:
    template <typename T> static void put(std::shared_ptr<T> service)
    {
        putService(std::type_index(typeid(T)), QString::fromLatin1(T::serviceName), std::move(service));
    }

    // The registered instance, or null when the host registered none. Hold the pointer across a suspension: a
    // test may replace the service meanwhile.
    template <typename T> static std::shared_ptr<T> get()
    {
        return std::static_pointer_cast<T>(getService(std::type_index(typeid(T))));
    }

    template <typename T> static void remove() { removeService(std::type_index(typeid(T))); }

    // The names of the registered services in the order they were first registered.
    static QStringList registeredNames();
    static void clear();

private:
    static void putService(std::type_index type, const QString &name, std::shared_ptr<void> service);
    static std::shared_ptr<void> getService(std::type_index type);
    static void removeService(std::type_index type);

    PlatformServices() = delete;
};

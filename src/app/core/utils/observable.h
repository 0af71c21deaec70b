#pragma once

#include <QList>
#include <QObject>

// The change signal shared by every observable; views subscribe to it with a context object.
class ObservableBase : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ObservableBase)

public:
    explicit ObservableBase(QObject *parent = nullptr);

Q_SIGNALS:
    void changed();
};

// A value plus a change signal. Lives on the GUI thread.
template <typename T> class Observable final : public ObservableBase
{
public:
    explicit Observable(T value = T(), QObject *parent = nullptr)
        : ObservableBase(parent)
        , m_value(std::move(value))
    { }

    const T &value() const { return m_value; }
    const T &operator()() const { return m_value; }

    // Emits changed() only when the value really changes.
    void set(T value)
    {
        if (m_value == value)
            return;
        m_value = std::move(value);
        Q_EMIT changed();
    }

    // Emits changed() even when the value compares equal (a row re-read with the same fields, say).
    void setForced(T value)
    {
        m_value = std::move(value);
        Q_EMIT changed();
    }

    void refresh() { Q_EMIT changed(); }

private:
    T m_value;
};

// A list plus a change signal.
template <typename T> class ObservableList final : public ObservableBase
{
public:
    explicit ObservableList(QObject *parent = nullptr)
        : ObservableBase(parent)
    { }

    const QList<T> &value() const { return m_items; }
    const QList<T> &operator()() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const T &at(qsizetype i) const { return m_items.at(i); }

    void assign(QList<T> items)
    {
        m_items = std::move(items);
        Q_EMIT changed();
    }

    void append(T item)
    {
        m_items.append(std::move(item));
        Q_EMIT changed();
    }

    void insert(qsizetype i, T item)
    {
        m_items.insert(i, std::move(item));
        Q_EMIT changed();
    }

    void removeAt(qsizetype i)
    {
        m_items.removeAt(i);
        Q_EMIT changed();
    }

    void replace(qsizetype i, T item)
    {
        m_items.replace(i, std::move(item));
        Q_EMIT changed();
    }

    void move(qsizetype from, qsizetype to)
    {
        m_items.move(from, to);
        Q_EMIT changed();
    }

    void clear()
    {
        m_items.clear();
        Q_EMIT changed();
    }

private:
    QList<T> m_items;
};

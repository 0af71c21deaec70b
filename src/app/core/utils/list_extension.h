#pragma once

#include <type_traits>

#include <QList>

// Builds a new list from each element and its index, in the order of the elements.
class ListExtension final
{
public:
    template <typename T, typename F> static auto convert(const QList<T> &list, F fn)
    {
        using R = std::invoke_result_t<F, qsizetype, const T &>;
        QList<R> out;
        out.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            out.append(fn(i, list.at(i)));
        return out;
    }

private:
    ListExtension() = delete;
};

// The interface scale every font size and most spacings pass through.
class NumUnitExtension final
{
public:
    static constexpr double factor = 0.95;
    static constexpr double scaled(double size) { return size * factor; }

private:
    NumUnitExtension() = delete;
};

#pragma once

#include <functional>

#include <QList>

#include "widgets/ov_view/ov_stateless_view.h"

class ObservableBase;

// Segmented tabs over a list of items (weight 100 in a row): one segment of equal width per item, 4 apart, the
// selected ones filled with the main colour. Built again when an observable it was told of changes (those the
// label or the selected test read).
class OvItemTabs final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvItemTabs)

public:
    static constexpr int flex = 100;

    OvItemTabs(int count, std::function<QString(int)> label, std::function<bool(int)> selected,
        std::function<void(int)> onTap, QWidget *parent = nullptr);

    template <typename T>
    static OvItemTabs *of(QList<T> items, std::function<QString(const T &)> label,
        std::function<bool(const T &)> selected, std::function<void(const T &)> onTap, QWidget *parent = nullptr)
    {
        return new OvItemTabs(
            int(items.size()), [items, label](int i) { return label(items.at(i)); },
            [items, selected](int i) { return selected(items.at(i)); }, [items, onTap](int i) { onTap(items.at(i)); },
            parent);
    }

    void dependOn(const ObservableBase &observable);

protected:
    QWidget *onBuild() override;

private:
    int m_count;
    std::function<QString(int)> m_label;
    std::function<bool(int)> m_selected;
    std::function<void(int)> m_onTap;
    QList<const ObservableBase *> m_dependencies;
};

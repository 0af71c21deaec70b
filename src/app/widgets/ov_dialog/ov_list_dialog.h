#pragma once

#include <functional>

#include <QList>
#include <QVBoxLayout>

#include "widgets/ov_dialog/ov_bottom_dialog.h"

// A sheet to pick one of a list: the title, one row per item in list order, then "取消". The rows come from the
// item builder; a row's tap usually stores the choice and closes the sheet.
template <typename T> class OvListDialog final : public OvBottomDialog
{
public:
    using ItemBuilder = std::function<QWidget *(OvListDialog<T> *dialog, const T &item)>;

    OvListDialog(QString title, QList<T> items, ItemBuilder itemBuilder, QWidget *parent = nullptr)
        : OvBottomDialog(parent)
        , m_title(std::move(title))
        , m_items(std::move(items))
        , m_itemBuilder(std::move(itemBuilder))
    {
        setObjectName(QStringLiteral("ovListDialog"));
    }

    const QList<T> &items() const { return m_items; }

protected:
    QString title() const override { return m_title; }

    QWidget *buildBody() override
    {
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("ovListDialogBody"));
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const T &item : m_items) {
            if (QWidget *row = m_itemBuilder ? m_itemBuilder(this, item) : nullptr)
                layout->addWidget(row);
        }
        return column;
    }

private:
    QString m_title;
    QList<T> m_items;
    ItemBuilder m_itemBuilder;
};

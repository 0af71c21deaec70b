#pragma once

#include <functional>

#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

struct OvItemOptions
{
    QString tip;
    // The right-hand part, taken over by the row. OvItemCheckBox, OvItemSlider and OvItemTabs are flexible and
    // fill the row up to the title.
    QWidget *child = nullptr;
    bool isLarge = false;
    std::function<void()> onTap;
};

// A 40-high setting row: the title (12 px, 14 px when large) with an optional grey tip under it on the left, the
// right-hand part on the right, the whole row tappable.
class OvItem final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvItem)

public:
    static constexpr int rowHeight = 40;

    explicit OvItem(const QString &title, OvItemOptions options = {}, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QWidget *child() const { return m_child; }

protected:
    QWidget *onBuild() override;

private:
    QString m_title;
    OvItemOptions m_options;
    QPointer<QWidget> m_child;
};

#pragma once

#include <functional>

#include <QPointer>
#include <QString>

#include "widgets/ov_view/ov_stateful_view.h"

class MinePageLogic;

// The phone-form personal page: the account row (or the invitation to sign in), the three counters, and the
// entries to the theme, dark-mode and orientation pages, the application lock, backup, rating and about. Uses the
// registered MinePageLogic (registering one when none is) and follows synchronisations while it is on screen.
class MinePage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinePage)

public:
    static constexpr int rowHeight = 54;
    static constexpr int headHeight = 240;
    static constexpr int avatarSize = 56;

    explicit MinePage(QWidget *parent = nullptr);

    MinePageLogic *logic() const { return m_logic; }

    // The logic the personal page uses, registered for the program's lifetime on first use.
    static MinePageLogic *ensureLogic();

protected:
    QWidget *onBuild() override;
    void onInit() override;
    void onDispose() override;

private:
    QWidget *buildHead();
    QWidget *buildItemWithEnter(
        const QString &title, const QString &icon1, const QString &icon2, std::function<void()> onTap);
    QWidget *buildItemWithSwitch();
    QWidget *buildItemCardStat(const QString &caption, qint64 value, const QString &name);
    QWidget *buildCard(const QList<QWidget *> &rows);

    QPointer<MinePageLogic> m_logic;
};

#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateful_view.h"

#include "pages/lock_page/lock_page_logic.h"

class OvRoute;

// The full-window lock screen: the code typed on its keypad or the keyboard uncovers the window below.
class LockPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LockPage)

public:
    explicit LockPage(QWidget *parent = nullptr);

    LockPageLogic *logic() const { return m_logic; }

    // Covers the window with a new lock screen at once (no transition). Returns its layer; null without a window.
    static OvRoute *start();

protected:
    QWidget *onBuild() override;
    void onInit() override;

private:
    QPointer<LockPageLogic> m_logic;
};

#pragma once

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateful_view.h"

class NamePageLogic;

// The name generator "起名助手": 21 proposed names on the left (a click copies one), the sex, an optional surname
// and given name and "生成" on the right. Its logic is registered under a fresh tag for as long as it is open.
class NamePageDesktop final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NamePageDesktop)

public:
    static constexpr int dialogWidth = 800;
    static constexpr int contentHeight = 420;
    static constexpr int maxPartLength = 3;

    explicit NamePageDesktop(QWidget *parent = nullptr);

    NamePageLogic *logic() const { return m_logic; }
    // Copies the name and says so.
    static void copyName(const QString &name);

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildNames();
    QWidget *buildChoices();

    NamePageLogic *m_logic;
};

// The entry of the name generator (the discovery page, the editing screen's title bar, the more sheet).
class NamePage final
{
public:
    // Shows the dialog centred; completes when it closes.
    static QCoro::Task<> start();

private:
    NamePage() = delete;
};

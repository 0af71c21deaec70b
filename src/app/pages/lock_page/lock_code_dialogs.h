#pragma once

#include <QPointer>

#include "widgets/ov_theme/ov_base_theme.h"
#include "widgets/ov_view/ov_stateful_view.h"

class OvTextEditingController;
class OvTextField;

// The code field both lock code dialogs use: four digits at most, shown as typed.
class LockViews final
{
public:
    static QWidget *buildTextField(
        const OvBaseTheme &theme, bool autofocus, OvTextEditingController *controller, const QString &hint);

private:
    LockViews() = delete;
};

// "设置应用锁": the new code twice.
class LockOpenPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LockOpenPage)

public:
    explicit LockOpenPage(QWidget *parent = nullptr);
    static void start();
    void confirm();

protected:
    QWidget *onBuild() override;

private:
    OvTextEditingController *m_password;
    OvTextEditingController *m_repeat;
};

// "关闭应用锁": the current code.
class LockClosePage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LockClosePage)

public:
    explicit LockClosePage(QWidget *parent = nullptr);
    static void start();
    void confirm();

protected:
    QWidget *onBuild() override;

private:
    OvTextEditingController *m_password;
};

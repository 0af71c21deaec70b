#pragma once

#include "widgets/ov_view/ov_stateless_view.h"

class OvRoute;

// "深色模式": follow the system, light or dark, stored under "themeMode" and applied at once. The check mark
// follows the stored setting, so it moves only once the choice is stored.
class DarkModePage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DarkModePage)

public:
    explicit DarkModePage(QWidget *parent = nullptr);

    static OvRoute *start();

protected:
    QWidget *onBuild() override;
};

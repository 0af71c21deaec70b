#pragma once

#include "widgets/ov_view/ov_stateless_view.h"

class AddChapterDialogLogic;
class OvTextField;

// "新建章节": a volume and a proposed name, added as the volume's last chapter. Each opening has its own logic,
// released with the dialog.
class AddChapterDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddChapterDialog)

public:
    explicit AddChapterDialog(QWidget *parent = nullptr);

    AddChapterDialogLogic *logic() const { return m_logic; }

    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildFooter();

protected:
    QWidget *onBuild() override;

private:
    AddChapterDialogLogic *m_logic = nullptr;
    // One field for the dialog's life (a controller is shown by one field at a time); each build restyles it.
    OvTextField *m_field = nullptr;
};

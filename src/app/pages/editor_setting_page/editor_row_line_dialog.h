#pragma once

#include "pages/editor_setting_page/editor_base_dialog.h"

// The lined-paper panel "行间线": the "显示" switch and, while it is on, centring, dashes, the width (1 to 10,
// in quarter pixels) and the opacity (10 % to 100 %).
class EditorRowLineDialog final : public EditorBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorRowLineDialog)

public:
    explicit EditorRowLineDialog(QWidget *parent = nullptr);

    QString getTitle() const override;

protected:
    QWidget *buildWidgets() override;
};

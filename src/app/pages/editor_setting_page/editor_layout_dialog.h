#pragma once

#include "pages/editor_setting_page/editor_base_dialog.h"

// The phone-form layout sheet "页面布局设置": title alignment, letter and line spacing, side margins, the blank
// space under the text, and the switches of the bottom information bar and the transparent title bar.
class EditorLayoutDialog final : public EditorBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorLayoutDialog)

public:
    explicit EditorLayoutDialog(QWidget *parent = nullptr);

    QString getTitle() const override;

protected:
    QWidget *buildWidgets() override;
};

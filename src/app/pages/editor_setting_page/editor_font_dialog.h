#pragma once

#include "pages/editor_setting_page/editor_base_dialog.h"

// The phone-form font sheet "字体设置": size, colour, italic and underline, the four-step weight and the family
// (a font file of the writer's own, or back to the system font). Shown with show().
class EditorFontDialog final : public EditorBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorFontDialog)

public:
    explicit EditorFontDialog(QWidget *parent = nullptr);

    QString getTitle() const override;
    // The list sheet of the family row: "选择字体文件（.ttf格式）" and "恢复默认字体".
    static void showFamilySheet();

protected:
    QWidget *buildWidgets() override;
};

#pragma once

#include <QString>

#include "widgets/ov_theme/ov_base_theme.h"

class QWidget;

// The frame of the editor's look sheets (themes, background, effects, built-in pictures): a title row with the
// bold title at the left, an optional grey line under it and the close button at the right, over the content in a
// vertical scroll view. The close button closes the sheet that holds the row.
class EditorSheetTitle final
{
public:
    static constexpr int sheetHeight = 500;
    static constexpr int rowHeight = 50;

    static QWidget *frame(const OvBaseTheme &theme, const QString &title, qreal titleSize, QWidget *content,
        const QString &subtitle = {});

private:
    EditorSheetTitle() = delete;
};

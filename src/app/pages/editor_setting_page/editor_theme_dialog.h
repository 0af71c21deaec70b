#pragma once

#include <QList>

#include "core/utils/editor_theme_utils.h"
#include "widgets/ov_view/ov_stateless_view.h"

// The phone-form sheet "编辑器主题": every built-in theme as a circle with its name written in the theme's own
// text colour, five to a row. A tap applies the theme at once; the sheet stays open.
class EditorThemeDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorThemeDialog)

public:
    static constexpr int perRow = 5;
    static constexpr int cellHeight = 64;
    static constexpr int columnGap = 10;

    explicit EditorThemeDialog(QWidget *parent = nullptr);

    // Shows the sheet with a transparent barrier and no animation; returns at once.
    static void show();

    QWidget *buildList(const QList<EditorTheme> &themes);
    QWidget *buildItem(const EditorTheme &theme);

protected:
    QWidget *onBuild() override;
};

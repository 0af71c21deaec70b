#pragma once

#include <functional>
#include <optional>

#include <QPoint>

#include "core/utils/editor_theme_utils.h"
#include "core/utils/observable.h"
#include "pages/editor_setting_page/editor_base_dialog.h"

// The desktop theme panel "编辑器主题": the tabs " 预设 " (the grid of built-in themes) and "自定义" (text
// colour, solid background, built-in picture, picked picture, bar opacity). Everything applies at once.
//
// The chosen tab outlives a rebuild of the right area (dragging its edge builds the panel anew); it goes back to
// " 预设 " when the panel is closed or another panel is shown.
class EditorThemePageDesktop final : public EditorBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorThemePageDesktop)

public:
    explicit EditorThemePageDesktop(QWidget *parent = nullptr);

    QString getTitle() const override;
    Observable<int> &tabIndex();
    void selectTab(int index);

protected:
    QWidget *buildWidgets() override;
};

// The grid of built-in themes: five cells to a row, each a 34 by 32 circle over the theme's name. Where five
// cells would bring the names of neighbours closer than nameGap (a narrow panel, less the width of a low window's
// scroll bar) the rows hold fewer, each name whole at its size.
class EditorThemeListDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorThemeListDesktop)

public:
    static constexpr int cellHeight = 54;
    static constexpr int perRow = 5;
    static constexpr int nameGap = 5;

    explicit EditorThemeListDesktop(QWidget *parent = nullptr);

    QWidget *buildList(const QList<EditorTheme> &themes);
    QWidget *buildItem(const EditorTheme &theme);

protected:
    QWidget *onBuild() override;
};

// The custom page of the theme panel.
class EditorThemeDiyDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorThemeDiyDesktop)

public:
    static const QList<QColor> &backgroundPresets();

    explicit EditorThemeDiyDesktop(QWidget *parent = nullptr);

    // A row 40 high: the label and, at the right, a 28 by 20 swatch that hands the position of a tap's release (in
    // the window's coordinates) to the handler.
    QWidget *buildColorItem(const QColor &color, const QString &label, std::function<void(QPoint)> onTapUp);
    // A row 40 high: the label and, at the right, two ideographic blanks and an arrow; only those react.
    QWidget *buildArrowItem(const QString &label, std::function<void()> action);
    // The colour popup for the solid background, starting from the background's colour when it is one.
    void pickBackgroundColor(QPoint position, const QString &value);
    // The same popup near the position (its y only; none for the top), shared with the phone background sheet:
    // every colour picked is stored at once as the background's decimal ARGB text.
    static void showBackgroundPicker(const QWidget *context, const QString &value, std::optional<QPoint> position);

protected:
    QWidget *onBuild() override;
};

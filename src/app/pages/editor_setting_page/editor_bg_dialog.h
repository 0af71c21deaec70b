#pragma once

#include <functional>

#include <QString>

#include "widgets/ov_view/ov_stateless_view.h"

// The phone-form sheet "背景设置": a solid colour, the built-in pictures, a picture of the writer's own and the
// background effects, each row showing what is stored now. Follows the background and effect settings while open.
class EditorBgDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorBgDialog)

public:
    static constexpr int previewSize = 26;

    explicit EditorBgDialog(QWidget *parent = nullptr);

    // Shows the sheet with a transparent barrier and no animation; returns at once.
    static void show();

    // The colour popup for the background, starting from the value's colour when it is one; every colour picked
    // is stored as the background at once.
    void pickBackgroundColor(const QString &value);

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildRow(const QString &title, QWidget *right, std::function<void()> onTap);
    QWidget *buildPreview(const QString &value);
};

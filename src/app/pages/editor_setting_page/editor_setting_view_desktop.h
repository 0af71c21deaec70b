#pragma once

#include <functional>

#include <QList>

#include "widgets/ov_view/ov_stateless_view.h"

class OvContainer;

// The close button of the setting panels: the close icon tinted in the given colour in a square box.
class EditorSettingCloseButton final
{
public:
    static OvContainer *make(int box, QColor tint, std::function<void()> onTap);

private:
    EditorSettingCloseButton() = delete;
};

// A titled column of the desktop layout panel: a title row 50 high (title 14 px bold and a close button that
// stores hide into editorRightAreaType), then the children in order.
class EditorSettingViewDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorSettingViewDesktop)

public:
    EditorSettingViewDesktop(const QString &title, QList<QWidget *> children, QWidget *parent = nullptr);

    QWidget *buildTitle();
    QWidget *closeButton() const { return m_close; }

protected:
    QWidget *onBuild() override;

private:
    QString m_title;
    QList<QWidget *> m_children;
    QWidget *m_close = nullptr;
};

// A labelled row of the desktop layout panel: the label (13 px scaled, text33) over the child.
class EditorRightViewItemDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorRightViewItemDesktop)

public:
    EditorRightViewItemDesktop(const QString &label, QWidget *child, QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override;

private:
    QString m_label;
    QWidget *m_child;
};

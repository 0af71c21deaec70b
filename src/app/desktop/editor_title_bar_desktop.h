#pragma once

#include <functional>

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "core/enums/editor_title_bar_type.h"
#include "widgets/ov_view/ov_stateless_view.h"

class BookLogic;
class OvPopupView;
class OvTooltip;
class QTimer;
class TagLogic;

// The row of editing commands under the tab strip of the desktop editing screen: back to the shelf, the
// catalogue, sync, undo, redo, re-formatting, find and replace, the search in the book, the right-area panels, the
// statistics and the name generator. Its style (icon and label, icon only, label only) is stored and chosen with
// a right click on the bar; the bar is rebuilt when the style or the bar colour changes. It lies on the screen's
// bar area, which paints the bar colour under it and gives it colours that read over the background.
//
// Nothing in the bar takes the keyboard focus, so the field the writer was typing in keeps it.
class EditorTitleBarDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTitleBarDesktop)

public:
    static constexpr int gap = 6;
    static constexpr int syncItemWidth = 50;
    static constexpr int tooltipDelayMs = 300;

    // onLeave closes the editing screen (the "书架" command).
    EditorTitleBarDesktop(BookLogic *bookLogic, std::function<void()> onLeave, QWidget *parent = nullptr);

    // 52 with icons and labels, 40 otherwise.
    static int heightFor(EditorTitleBarType type);
    // The width of a command button: labels of four or more characters are wider, except in the icon-only style.
    static int itemWidth(EditorTitleBarType type, const QString &label);

    // A command button of the stored style; a click runs onTap.
    static QWidget *buildTitleBarItem(const QString &iconPath, const QString &label, std::function<void()> onTap);
    // The sync button: the sync icon or a spinner, "同步" or "同步中", and the pending mark.
    static QWidget *buildTitleBarSyncItem();

    // The style menu at the position (in the navigator's coordinates).
    static OvPopupView *showStyleMenu(const QWidget *context, QPoint position);

protected:
    QWidget *onBuild() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *separator();
    // Runs the action with the current tab, or toasts "未打开文章" when none is open.
    std::function<void()> withTab(std::function<void(TagLogic *)> action) const;

    QPointer<BookLogic> m_bookLogic;
    std::function<void()> m_onLeave;
};

// What every button of the bar shares: its size in the bar's style, where the icon and the label go, the hover
// background, and a click (a press and a release of the left button inside it) that runs tapped(). Presses of
// other buttons travel on to the bar, so a right click anywhere opens the style menu. Never takes the focus.
class EditorTitleBarButton : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTitleBarButton)

public:
    EditorTitleBarType type() const { return m_type; }
    // Where the icon and the label are drawn; empty when the style leaves one out.
    QRectF iconRect() const;
    QRectF labelRect() const;

protected:
    EditorTitleBarButton(EditorTitleBarType type, int width, QWidget *parent);

    virtual void tapped() = 0;
    // The hover background and, when the style shows one, the label in the text colour.
    void paintFrame(QPainter &painter, const QString &label) const;
    QWidget *onBuild() override { return nullptr; }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    EditorTitleBarType m_type;
    bool m_pressed = false;
};

// A command button: the icon and label of the bar's style; a click runs the action. In the icon-only style the
// label shows as a tooltip.
class EditorTitleBarItem final : public EditorTitleBarButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTitleBarItem)

public:
    EditorTitleBarItem(EditorTitleBarType type, const QString &iconPath, const QString &label,
        std::function<void()> onTap, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString iconPath() const { return m_iconPath; }
    // Null unless the style shows icons only.
    OvTooltip *tooltip() const { return m_tooltip; }

protected:
    void tapped() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconPath;
    QString m_label;
    std::function<void()> m_onTap;
    OvTooltip *m_tooltip = nullptr;
};

// The sync button. One click starts exactly one full sync that reports by toast; the icon and the label are one
// target, never two.
class EditorTitleBarSyncItem final : public EditorTitleBarButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTitleBarSyncItem)

public:
    static constexpr quint32 pendingColor = 0xFFFFC31B;

    explicit EditorTitleBarSyncItem(EditorTitleBarType type, QWidget *parent = nullptr);

    // One full sync that reports by toast, as a click starts it.
    static void startSync();

    bool showsSpinner() const { return m_syncing && type() != EditorTitleBarType::OnlyLabel; }
    bool showsPendingMark() const { return !m_syncing && m_needSync; }
    QString label() const;
    QRectF pendingMarkRect() const;

protected:
    void tapped() override;
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_syncing = false;
    bool m_needSync = false;
    int m_angle = 0;
    QTimer *m_spin;
};

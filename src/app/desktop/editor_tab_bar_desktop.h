#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

class BookLogic;
class OvPopupView;
class QScrollArea;
class TagLogic;
struct Article;

// The strip of open tabs at the top of the desktop editing screen: one tab per open chapter or note, the current
// one marked, a close cross on each, the arrow that lists all tabs, and the window's drag area under everything.
// The tabs, their order and the selection belong to the book's logic; the strip only shows and commands them. It
// lies on the screen's bar area, which paints the bar colour under it and gives it colours that read over the
// background.
class EditorTabBarDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTabBarDesktop)

public:
    static constexpr int barHeight = 40;
    static constexpr int tabWidth = 182;
    static constexpr int tabSpacing = 3;
    static constexpr int tooltipDelayMs = 800;
    static constexpr int arrowSize = 30;
    static constexpr int windowButtonsGap = 60;

    explicit EditorTabBarDesktop(BookLogic *bookLogic, QWidget *parent = nullptr);

    // The tooltip of a tab: "volume / chapter" when the chapter lies in a named volume, else the chapter's name.
    static QString tooltipOf(BookLogic *bookLogic, const Article &article);

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildTabBar();
    QWidget *buildTabItem(TagLogic *tagLogic, int index);
    QWidget *buildEmptyTab();
    QWidget *buildDownArrow();

    QPointer<BookLogic> m_bookLogic;
    QScrollArea *m_scroll = nullptr;
};

// The menu of a tab: "关闭" and "全部关闭".
class EditorTabBarContextMenu final
{
public:
    static OvPopupView *show(const QWidget *context, QPoint position, const Article &article);

private:
    EditorTabBarContextMenu() = delete;
};

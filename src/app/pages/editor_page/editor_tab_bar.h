#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

class BookLogic;
class TagLogic;

// The strip of open chapters of the phone editing screen, on the editor bar colour: one pill per tab (the current
// one filled), a close icon on the current or hovered pill, and the arrow that lists every tab. The tabs and the
// selection belong to the book's logic; the strip shows and commands them.
class EditorTabBar final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTabBar)

public:
    static constexpr int barHeight = 36;
    static constexpr int pillHeight = 26;
    static constexpr int pillGap = 10;

    explicit EditorTabBar(BookLogic *bookLogic, QWidget *parent = nullptr);

    // The bounds of a tab's name box for a window of that width.
    static int nameMinWidth(int windowWidth) { return windowWidth > 600 ? 130 : 80; }
    static int nameMaxWidth(int windowWidth) { return windowWidth > 600 ? 160 : 130; }

    QWidget *buildTabItem(TagLogic *tagLogic);

protected:
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<BookLogic> m_bookLogic;
};

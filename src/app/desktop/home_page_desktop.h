#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateful_view.h"

class HomePageLogic;

// Page 0 of the main window, the shelf: the sign-in tip while nobody is signed in, the shelf in its chosen
// mode, or the empty view; a right click on its free area opens the shelf menu. The shelf follows the data
// only while the page exists.
class HomePageDesktop final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePageDesktop)

public:
    // 15 days: how long a dismissed sign-in tip stays away.
    static constexpr qint64 tipQuietMs = 1'296'000'000;
    static constexpr quint32 tipBackground = 0xFFFFF2E5;
    static constexpr quint32 tipColor = 0xFFFF9204;
    // In dark mode the bar is a dark amber under the same orange text.
    static constexpr quint32 tipBackgroundDark = 0xFF33261A;

    explicit HomePageDesktop(HomePageLogic *logic, QWidget *parent = nullptr);

    // Whether the sign-in tip shows: nobody signed in, something on the shelf, and more than 15 days since it
    // was last dismissed.
    static bool isTipShown(bool hasLogin, bool shelfEmpty, qint64 now, qint64 closeTime);

    // Opens the dialog behind the tip's close icon.
    void showTipDialog();

protected:
    QWidget *onBuild() override;
    void onInit() override;
    void onDispose() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *buildTipBar();
    QWidget *buildBookShelf();
    QWidget *buildEmpty();

    QPointer<HomePageLogic> m_logic;
    // What the last build showed: the page is built again only when the shelf turns empty or not, since the
    // shelves follow the list themselves (and a rebuild would end a drag in progress).
    bool m_builtEmpty = true;
    bool m_rightPressed = false;
};

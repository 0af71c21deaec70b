#pragma once

#include <optional>

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"
#include "core/enums/editor_right_area_type.h"
#include "widgets/ov_view/ov_stateful_view.h"

class BookLogic;
class EditorBg;
class EditorPageDesktopBody;
class EditorPageDesktopTabViews;
class EditorTabBarDesktop;
class OvRoute;

// The screen in which one book is written on the desktop, filling the window: the tab strip, the title bar, the
// catalogue at the left, the find bar, the editing view of the current tab and the quick-input bar in the centre,
// the setting panel at the right and the bottom bar with the word count. Makes and registers the book's logic,
// which lives exactly as long as the screen's page.
class EditorPageDesktop final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorPageDesktop)

public:
    static constexpr int titleBarHeight = 52;
    static constexpr int titleBarHeightCompact = 40;
    static constexpr int bottomBarHeight = 26;
    // Time between reading a searched chapter and opening it, so the restored tabs are in place first.
    static constexpr int searchOpenDelayMs = 200;

    EditorPageDesktop(const Book &book, std::optional<QString> articleId = std::nullopt,
        std::optional<QString> searchKey = std::nullopt, QWidget *parent = nullptr);
    ~EditorPageDesktop() override;

    // Pushes the screen as a full-window page of the root navigator. Returns its route (null without a navigator).
    static OvRoute *start(const Book &book, std::optional<QString> articleId = std::nullopt,
        std::optional<QString> searchKey = std::nullopt);
    // Makes the shelf and the search open books here.
    static void installOpener();

    BookLogic *bookLogic() const { return m_bookLogic; }
    EditorTabBarDesktop *tabBar() const { return m_tabBar; }
    EditorPageDesktopBody *body() const { return m_body; }
    EditorPageDesktopTabViews *tabViews() const { return m_tabViews; }

    // Shows the panel of the type in the right area, or hides the area when that panel is already shown.
    static QCoro::Task<> toggleRightArea(EditorRightAreaType type);

protected:
    QWidget *onBuild() override;
    void onInit() override;
    void onDispose() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTitleBar();
    QWidget *buildLiftArea();
    QWidget *buildCenterArea();
    QWidget *buildRightArea();
    QWidget *buildBottomBar();
    QWidget *line(bool horizontal);
    void applyLook();
    void leave();
    static QCoro::Task<> leaveAsked(QPointer<EditorPageDesktop> self);
    QCoro::Task<> openSearchArticle();

    QPointer<BookLogic> m_bookLogic;
    EditorBg *m_background = nullptr;
    std::optional<QString> m_articleId;
    std::optional<QString> m_searchKey;
    // Built once with the screen, never rebuilt.
    EditorTabBarDesktop *m_tabBar = nullptr;
    EditorPageDesktopBody *m_body = nullptr;
    EditorPageDesktopTabViews *m_tabViews = nullptr;
    // Whether the filter sees this key press for the first time on its way. One press passes the filter at every
    // stop: its window, the focus widget, then each parent while none accepts it.
    bool startsDelivery(QObject *watched, const QEvent *event);

    // Where the key press last seen stopped; the next stop of the same press is its parent.
    const QEvent *m_lastKey = nullptr;
    quint64 m_lastKeyTimestamp = 0;
    QPointer<QObject> m_lastStop;
};

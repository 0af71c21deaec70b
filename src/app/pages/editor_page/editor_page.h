#pragma once

#include <functional>

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "widgets/ov_page/sys_bar_controller.h"
#include "widgets/ov_view/ov_stateful_view.h"

class BookLogic;
class EditorBg;
class EditorPageDesktopTabViews;
class QColor;

// The phone-form screen in which the open book's chapters are written: the editor background over the whole page,
// the status strip, the title bar of tools, the strip of tabs from the second open chapter on, the editing view of
// the current tab, the information bar, the find bar and the bottom spacer. The tabs are those of the book's logic,
// which must be registered before the screen is made; they outlive the screen.
class EditorPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorPage)

public:
    static constexpr int titleBarHeight = 46;
    static constexpr int backButtonSize = 46;
    static constexpr int iconSize = 22;
    static constexpr qreal brightFontLuminance = 0.3;

    static const QString noBookOpen;
    static const QString articleMissing;

    explicit EditorPage(QWidget *parent = nullptr);

    // Opens the chapter as the only tab of the open book and pushes the screen. Refused with a toast, leaving the
    // tabs as they were: without an open book ("未打开作品"), and for a chapter that is gone or deleted, or whose
    // book is gone or is not the open one ("文章不存在"). Callers do not wait for it.
    static QCoro::Task<> start(QString articleId);

    // The system bars over the editor: light icons over a bright text colour (a dark background).
    static Brightness getNavBarBrightness();
    static Brightness getStatusBarBrightness();

    BookLogic *bookLogic() const { return m_bookLogic; }
    EditorPageDesktopTabViews *tabViews() const { return m_tabViews; }
    const SysBarController &sysBarController() const { return m_sysBar; }

    // One icon button of the title bar, tinted c.
    QWidget *buildTitleBarIcon(const QColor &c, const QString &icon, std::function<void()> onTap);

protected:
    QWidget *onBuild() override;
    void onDispose() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCoro::Task<> leaveAsked(QPointer<EditorPage> self);
    QWidget *buildStatusStrip();
    QWidget *buildTitleBar();
    QWidget *buildWordsLabel(const QColor &c);
    QWidget *buildBottomSpacer();
    void openWordsSheet();
    void openReader();
    void applyKeyboardInset();

    QPointer<BookLogic> m_bookLogic;
    SysBarController m_sysBar;
    EditorBg *m_background = nullptr;
    QWidget *m_column = nullptr;
    EditorPageDesktopTabViews *m_tabViews = nullptr;
};

#pragma once

#include <optional>

#include <QColor>
#include <QPointer>

#include "widgets/ov_navigator/route_observer.h"
#include "widgets/ov_page/sys_bar_controller.h"
#include "widgets/ov_view/ov_stateful_view.h"

// How a page is put together.
struct OvPageOptions
{
    // Placed above the body; a header that does not expand keeps its own width at the left.
    QWidget *header = nullptr;
    QWidget *footer = nullptr;
    // Read as true when absent: the page shrinks above an on-screen keyboard.
    std::optional<bool> resizeToAvoidBottomInset;
    // pageF7 when absent.
    std::optional<QColor> backgroundColor;
    // When false a filler of the navigation bar's height goes under the footer.
    bool fitNavBar = false;
    // The page's own bars; the defaults when null. Not owned; must outlive the page.
    SysBarController *sysBarController = nullptr;
    bool doubleBackExitApp = false;
};

// The scaffold of every full page: an optional header, the body filling the rest, an optional footer and the
// filler of a phone navigation bar, on the page background. Sets the system bars when shown and again whenever
// the route above it closes. With doubleBackExitApp a back request must come twice within 1,500 ms to quit.
class OvPage final : public OvStatefulView, public RouteAware
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvPage)

public:
    using Options = OvPageOptions;

    static constexpr qint64 doubleBackMs = 1500;

    explicit OvPage(QWidget *body, Options options = {}, QWidget *parent = nullptr);
    ~OvPage() override;

    QWidget *header() const { return m_header; }
    QWidget *body() const { return m_body; }
    QWidget *footer() const { return m_footer; }

    // The back-request rule of doubleBackExitApp; returns whether the route may go (never, for such a page).
    bool handleBackRequest();

    // The time of the last quit hint; program-wide.
    static qint64 lastHintTime();
    static void resetLastHintTime();

    void didPopNext() override;

protected:
    QWidget *onBuild() override;
    void onInit() override;
    void didChangeDependencies() override;
    void onDispose() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applySystemBars();

    QPointer<QWidget> m_header;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_footer;
    Options m_options;
    bool m_guardAdded = false;
};

#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "widgets/ov_title_bar/ov_title_bar_icon_menu.h"
#include "widgets/ov_view/ov_stateless_view.h"

struct OvTitleBarOptions
{
    bool showBack = true;
    bool noBorder = false;
    // Taken over by the bar.
    QList<QWidget *> actions;
    bool lightStyle = false;
    // The status-bar strip above the bar; a dialog's bar, with no status bar over it, goes without.
    bool statusStrip = true;
};

// The classic title bar: the status-bar strip, then a 46 px bar (titleBarBg, or cardFF in the light style) with
// the back button at the left, the title centred (17 px, at most two lines, 80 px clear of both edges) and the
// actions at the right. The bar itself moves the window when dragged.
class OvTitleBar final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvTitleBar)

public:
    static constexpr int barHeight = 46;
    static constexpr int edgeInset = 6;
    static constexpr int titleClearance = 80;
    static constexpr qreal titleSize = 17;
    static constexpr qreal titleLineHeight = 1.1;
    static constexpr qreal ruleWidth = 0.3;

    using Options = OvTitleBarOptions;

    explicit OvTitleBar(const QString &title, Options options = {}, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool lightStyle() const { return m_options.lightStyle; }
    // The strip under the status bar (the drawn bar), the back button and the title's rect within the strip.
    QWidget *bar() const { return m_bar; }
    OvTitleBarIconMenu *backButton() const { return m_back; }
    QRect titleRect() const;
    QStringList titleLines() const;

protected:
    QWidget *onBuild() override;

private:
    QString m_title;
    Options m_options;
    QList<QPointer<QWidget>> m_actions;
    QPointer<QWidget> m_bar;
    QPointer<OvTitleBarIconMenu> m_back;
};

#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

// What an entry shows while the screen it leads to is not part of the program yet: its title and a line saying
// that it is not available yet. Used as a page of the main window and, through show(), as a small dialog.
class NotYetPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotYetPage)

public:
    static constexpr const char *message = "该功能暂未开放，敬请期待。";

    explicit NotYetPage(QString title, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }

    // Shows the page as a centred dialog that a press beside it, Escape or its close icon closes; completes when
    // it closes.
    static QCoro::Task<> show(QString title);
    // The same, started without waiting.
    static void open(const QString &title);

protected:
    QWidget *onBuild() override;

private:
    QString m_title;
};

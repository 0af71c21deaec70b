#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateful_view.h"

// The base of action sheets rising from the bottom of the window: the title line, the body and the footer on
// cardFF, 22 of padding on top. A subclass supplies the title (none by default), the body and, when it wants
// something other than the "取消" row that closes the sheet, the footer.
class OvBottomDialog : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvBottomDialog)

public:
    static constexpr int enterMs = 250;
    static constexpr int exitMs = 200;
    static constexpr int topPadding = 22;

    // Shows this sheet; the sheet layer owns it from here on. Completes when the sheet closes, with the value it
    // was closed with.
    QCoro::Task<QVariant> show();
    // Closes this sheet (and no other).
    void close(const QVariant &result = {});

protected:
    explicit OvBottomDialog(QWidget *parent = nullptr);

    virtual QString title() const { return {}; }
    virtual QWidget *buildBody() = 0;
    virtual QWidget *buildFooter();

    QWidget *onBuild() final;
};

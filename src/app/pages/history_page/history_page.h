#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/history/history.h"
#include "widgets/ov_view/ov_stateless_view.h"

class HistoryPageLogic;

// The saved versions of one chapter, newest first: "版本" + number, when it was saved and its word count. A click
// on a row shows the version's whole text and offers to put it back into the open chapter; a right-click offers
// to delete it. Needs an open editing screen (a registered BookLogic).
class HistoryPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryPage)

public:
    explicit HistoryPage(QString articleId, QWidget *parent = nullptr);

    // Shows the versions of the chapter as a page of its own (the phone-form more sheet).
    static QCoro::Task<> start(QString articleId);

    HistoryPageLogic *logic();
    // The restore question for the row at the position.
    void showRecoveryDialog(const History &version, int number);

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildBody();
    QWidget *buildItem(const History &version, int number);

    QString m_articleId;
    HistoryPageLogic *m_logic = nullptr;
};

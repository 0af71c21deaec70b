#pragma once

#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

// A question with one full-width button per answer, stacked in the given order under the message; the last one
// in the danger colour when isDangerLast. A press on an answer closes the dialog with its index; Escape, a press
// beside it and back close it with none.
class OvChoiceDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvChoiceDialog)

public:
    OvChoiceDialog(QString title, QString message, QStringList answers, bool isDangerLast, QWidget *parent = nullptr);

    // Shows this dialog; the dialog layer owns it from here on. Completes with the index of the answer pressed, or
    // -1 when it closed otherwise.
    QCoro::Task<int> show();

protected:
    QWidget *onBuild() override;

private:
    QString m_title;
    QString m_message;
    QStringList m_answers;
    bool m_isDangerLast;
};

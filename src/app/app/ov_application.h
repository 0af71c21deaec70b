#pragma once

#include <QApplication>

// The program's application object. An exception that escapes an event handler is written to the diagnostic
// log and the event counts as not handled, instead of ending the program.
class OvApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvApplication)

public:
    OvApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

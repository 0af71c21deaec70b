#pragma once

#include <QObject>

class TestSyncMessages : public QObject
{
    Q_OBJECT

private slots:
    void answerReadsRowsThroughTheirColumns();
    void malformedAnswerFailsAsAWhole_data();
    void malformedAnswerFailsAsAWhole();
};

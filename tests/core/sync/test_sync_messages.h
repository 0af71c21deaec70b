/*
 * Declares Qt Test slots for reading sync answers; they share no fixture member.
 */
#pragma once

#include <QObject>

class TestSyncMessages : public QObject
{
    Q_OBJECT

private slots:
    void answerReadsRowsThroughTheirColumns();
    void answerTextsAreWholeCharacters();
    void malformedAnswerFailsAsAWhole_data();
    void malformedAnswerFailsAsAWhole();
};

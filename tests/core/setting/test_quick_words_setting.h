/*
 * Declares the phrase list tests; the environment is held by pointer so that init and cleanup can
 * replace it around each test.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestQuickWordsSetting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editsAreStoredAsJsonArray();
    void move_data();
    void move();
    void storedTextThatIsNotAListGivesNoPhrases_data();
    void storedTextThatIsNotAListGivesNoPhrases();
    void unsavableListIsKept();

private:
    std::unique_ptr<TestEnv> m_env;
};

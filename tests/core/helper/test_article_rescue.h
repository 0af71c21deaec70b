/*
 * Declares the Qt Test class whose init and cleanup give each test function a private environment
 * and home folder.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestArticleRescue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textGoesToANewFileInTheFirstFolderThatTakesIt_data();
    void textGoesToANewFileInTheFirstFolderThatTakesIt();
    void eachFileIsToldOnce();

private:
    std::unique_ptr<TestEnv> m_env;
    QByteArray m_home;
};

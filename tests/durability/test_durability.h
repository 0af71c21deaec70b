#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestDurability final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedTextSurvivesAKill();

private:
    std::unique_ptr<TestEnv> m_env;
};

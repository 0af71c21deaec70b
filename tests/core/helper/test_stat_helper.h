/*
 * Declares the statistics tests. Each runs on a fixture of its own, so today's row starts out
 * absent.
 */
#pragma once

#include <memory>

#include <QObject>

#include "helper_fixture.h"

class TestStatHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void updateTodayClampsInputs_data();
    void updateTodayClampsInputs();
    void oneRowPerDay();
    void countsFollowTheSetting();
    void countsBelowZeroReadAsZero();

private:
    std::unique_ptr<HelperFixture> m_f;
};

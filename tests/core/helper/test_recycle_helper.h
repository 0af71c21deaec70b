/*
 * Declares the recycle bin tests. The two slots ending in _data supply rows to the test of the
 * same name, so their columns must match what that test fetches.
 */
#pragma once

#include <memory>

#include <QObject>

#include "helper_fixture.h"

class TestRecycleHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void daysLeftAroundMidnight_data();
    void daysLeftAroundMidnight();
    void recoveryRestoresRowsIntoBook();
    void recoveryIntoGoneBookIsRefused_data();
    void recoveryIntoGoneBookIsRefused();
    void restoresIssuedTogetherCreateOneArticle();
    void deleteListAndClearAll();

private:
    Recycle addRow(const QString &name, qint64 updateTime);

    std::unique_ptr<HelperFixture> m_f;
};

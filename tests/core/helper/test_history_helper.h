/*
 * Declares the snapshot tests; init builds a new fixture and cleanup drops it, so no test sees
 * another's snapshots.
 */
#pragma once

#include <memory>

#include <QObject>

#include "helper_fixture.h"

class TestHistoryHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void snapshotTimeline();
    void blankTextIsNeverKept();
    void keepsFiftyNewest();

private:
    QStringList snapshotTexts(const QString &articleId) const;

    std::unique_ptr<HelperFixture> m_f;
};

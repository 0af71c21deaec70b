/*
 * Declares the Qt Test class for queued article saves; init builds a fresh fixture for each test,
 * and cleanup flushes pending saves before dropping it.
 */
#pragma once

#include <memory>

#include <QObject>

#include "helper_fixture.h"

class TestArticleSaveQueue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void overlappingSavesEndWithTheLastIssued_data();
    void overlappingSavesEndWithTheLastIssued();
    void waitingSaveIsReplacedByTheNewest();
    void flushFinishesEverySave();
    void keptTextThatFindsNoLiveRowIsNotCalledStored_data();
    void keptTextThatFindsNoLiveRowIsNotCalledStored();

private:
    std::unique_ptr<HelperFixture> m_f;
};

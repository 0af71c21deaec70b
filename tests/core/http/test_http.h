/*
 * Declares a Qt Test class for HTTP calls. Qt Test runs its private slots by name: a slot ending
 * in _data fills the table for the slot without that ending, and init and cleanup run around every
 * test function and every row.
 */
#pragma once

#include <memory>

#include <QObject>

class ServerFixture;

class TestHttp : public QObject
{
    Q_OBJECT

public:
    /* Both are defined out of line because unique_ptr can delete a ServerFixture only where that
       type is complete. */
    TestHttp();
    ~TestHttp() override;

private slots:
    void init();
    void cleanup();

    void postMapsEveryOutcome_data();
    void postMapsEveryOutcome();
    void postToUnreachableServer();
    void postCarriesHeadersBodyAndQuery();
    void tokenStaysWithServerOrigin();
    void nulRemovedFromDecodedTexts_data();
    void nulRemovedFromDecodedTexts();
    void uploadSendsOneFilePart();
    void uploadMapsOutcomes_data();
    void uploadMapsOutcomes();
    void downloadWritesFileWithProgress();
    void downloadFailures_data();
    void downloadFailures();
    void stalledTransfersEnd();
    void drippingAnswersEndAtTheDeadline();
    void oversizedAnswersAreRefused_data();
    void oversizedAnswersAreRefused();
    void diagnosticLogHoldsNoSecrets();
    void serverAddressMustBeSecure_data();
    void serverAddressMustBeSecure();

private:
    std::unique_ptr<ServerFixture> m_fixture;
};

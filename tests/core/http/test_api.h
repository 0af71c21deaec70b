/*
 * Qt Test calls the private slots declared here as tests, running a _data slot first to supply the
 * rows of its namesake.
 */
#pragma once

#include <memory>

#include <QObject>

class ServerFixture;

class TestApi : public QObject
{
    Q_OBJECT

public:
    TestApi();
    /* Defined out of line because unique_ptr needs the complete ServerFixture to delete it. */
    ~TestApi() override;

private slots:
    void init();
    void cleanup();

    void everyCallHitsItsPath_data();
    void everyCallHitsItsPath();
    void updateCheckSendsQueryOnly();
    void answerShapes();
    void updateBeanReadsFlags_data();
    void updateBeanReadsFlags();
    void configBeanFromText();

private:
    std::unique_ptr<ServerFixture> m_fixture;
};

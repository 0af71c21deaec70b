/*
 * Declares the slots of a Qt Test class. Qt Test finds test functions by their private slots,
 * feeds each one from the slot with the same name plus _data where there is one, and runs init()
 * and cleanup() around each function and data row.
 */
#pragma once

#include <memory>

#include <QObject>

class TestEnv;

class TestStockDialogs : public QObject
{
    Q_OBJECT

public:
    TestStockDialogs();
    /* Defined where TestEnv is complete, because unique_ptr cannot delete a type that is only
       forward-declared. */
    ~TestStockDialogs() override;

private slots:
    void init();
    void cleanup();

    void confirmWaitsForItsHandler_data();
    void confirmWaitsForItsHandler();
    void confirmLongMessageScrolls();
    void scrollingBodyShowsTheKitsBar();
    void messageButton_data();
    void messageButton();
    void messageNotDismissible();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void inputHandsOverTextUnchanged_data();
    void inputHandsOverTextUnchanged();
    void loadingDismissClosesOnlyItself();
    void loadingClosedByBarrierThenDismissed();
    void loadingClosesWhenWorkThrows();
    void loadingMessageFollows();
    void listDialogRowsThenCancel_data();
    void listDialogRowsThenCancel();
    void bridgeConfirmAnswers_data();
    void bridgeConfirmAnswers();
    void galleryLightAndDark();

private:
    std::unique_ptr<TestEnv> m_env;
};

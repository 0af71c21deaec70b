/*
 * Declares a Qt Test class whose slots are its test cases; a slot ending in _data supplies rows to
 * its namesake.
 */
#pragma once

#include <memory>

#include <QObject>

class TestEnv;

class TestEditorUtils final : public QObject
{
    Q_OBJECT

public:
    TestEditorUtils();
    /* Defined out of line, because unique_ptr needs the complete TestEnv to delete it. */
    ~TestEditorUtils() override;

private slots:
    void init();
    void cleanup();

    void formatsTypedText_data();
    void formatsTypedText();
    void closingQuoteFromAHardwareKeyboardTypesThePair();
    void reformatsWholeBodies_data();
    void reformatsWholeBodies();
    void formattingThroughTheField();
    void smartComposeIsOneStepAndIdempotent();
    void quickInputListsAndPhrases();
    void phraseChecks_data();
    void phraseChecks();
    void phraseEditsActWhereThePhraseStands();

private:
    std::unique_ptr<TestEnv> m_env;
};

/*
 * Declares a Qt Test suite whose private slots are the test cases: init() runs before and
 * cleanup() after each case, and a slot ending in _data fills the table of rows for the case of
 * the same name.
 */
#pragma once

#include <memory>

#include <QObject>

struct EditorFixture;
class FindReplaceBar;
class OvPlainTextEdit;
class TagLogic;
class QWidget;

class TestFindReplaceBar final : public QObject
{
    Q_OBJECT

public:
    TestFindReplaceBar();
    /* EditorFixture is incomplete here, so the destructor has to be defined where the full type is
       known, or unique_ptr cannot delete it. */
    ~TestFindReplaceBar() override;

private slots:
    void init();
    void cleanup();

    void typingFindsInTheCurrentTabAndCounts();
    void replaceButtonsActOnTheCurrentTab();
    void wholeBookReplaceClosesTheScreen();
    void closingEmptiesTheFieldsAndTheMarks();
    void closingGivesTheKeysBackToTheText_data();
    void closingGivesTheKeysBackToTheText();
    void closingAfterReplacingTheChapterShowsTheCaret_data();
    void closingAfterReplacingTheChapterShowsTheCaret();
    void searchHandOverShowsTheWordInTheBar();
    void counterFollowsTextTheProgramWrites_data();
    void counterFollowsTextTheProgramWrites();
    void screenshotsInLightAndDark();

private:
    TagLogic *openWithText(const QString &text);
    FindReplaceBar *bar() const;
    OvPlainTextEdit *focusBody(TagLogic *tab);
    QWidget *button(const QString &name) const;
    QString counter() const;

    std::unique_ptr<EditorFixture> m_f;
};

#pragma once

#include <memory>

#include <QObject>

struct EditorFixture;
class OvEditor;
class QWidget;

class TestEditorPageDesktop final : public QObject
{
    Q_OBJECT

public:
    TestEditorPageDesktop();
    ~TestEditorPageDesktop() override;

private slots:
    void init();
    void cleanup();

    void shelfOpensTheBookAndTypedKeysAreStored();
    void compositionIsSavedOnceWhenCommitted();
    void pastedLineBreaksAreOneBreakEach_data();
    void pastedLineBreaksAreOneBreakEach();
    void textFromOutsideHoldsWholeCharacters();
    void aLeadingZeroWidthNoBreakSpaceIsKept();
    void shiftEnterStartsAParagraphAndSeparatorsSurvive();
    void wordLimitWarningGivesTheKeysBack_data();
    void wordLimitWarningGivesTheKeysBack();
    void aLongParagraphIsEditedAndStoredWhole();
    void storedTabsReopenOnlyLiveChaptersOfTheBook();
    void searchHandOver_data();
    void searchHandOver();
    void closingWithStepsPendingIsSafe();
    void sizesAndPlaceholder();
    void narrowWindowKeepsAUsableCentre();
    void sideHandlesClampAndReset();
    void shelfCommandLeavesAndReleasesTheBook();
    void weightStepsDrawMoreInk_data();
    void weightStepsDrawMoreInk();

private:
    void openBook();
    void clickChapter(const QString &id);
    OvEditor *editorOf(const QString &id) const;
    QWidget *bodyEdit(const QString &id) const;
    // The chapter's body once it is shown, given the focus; null (with the failure recorded) when it is not.
    QWidget *focusedBody(const QString &id);
    // Opens the book and the chapter's tab from its stored row, then as focusedBody.
    QWidget *openFocusedBody(const QString &id);

    std::unique_ptr<EditorFixture> m_f;
};

/*
 * Declares a Qt Test class: init() runs before and cleanup() after each test slot and data row.
 */
#pragma once

#include <memory>

#include <QObject>

struct PhoneFixture;
class QWidget;

class TestEditorPage final : public QObject
{
    Q_OBJECT

public:
    TestEditorPage();
    ~TestEditorPage() override;

private slots:
    void init();
    void cleanup();

    void opensTheChapterStoresTypingAndCloses();
    /* Fills the rows of a table; the slot of the same name without _data then runs once per row. */
    void startRefuses_data();
    void startRefuses();
    void developerSwitchOpensThePhoneEditorFromTheCatalogue();
    void tabStripFromTheSecondTab();
    void barBrightness_data();
    void barBrightness();
    void readerToolChecksTheChapterAgain();
    void findBarHidesTheInformationBar();
    void moreSheetEntries();
    void moreSheetWithoutAChapter();
    void wordCountSheetFigures_data();
    void wordCountSheetFigures();
    void wordCountSheetSwitch();
    void themeSheetAppliesThemes();
    void backgroundSheetFollowsTheBackground();
    void effectsSheetRules();
    void screensInLightAndDark();

private:
    void openPhone(const QString &articleId);
    void tap(QWidget *widget);
    QWidget *sheetOf(const char *className) const;

    /* The type is only forward-declared here, so the destructor has to be defined where
       PhoneFixture is complete. */
    std::unique_ptr<PhoneFixture> m_f;
};

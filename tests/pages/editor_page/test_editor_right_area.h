/*
 * Declares a Qt Test class. The private slots are its test cases: init and cleanup run around each
 * case and each data row, and a slot ending in _data fills the table for the slot of the same name
 * without that ending.
 */
#pragma once

#include <memory>

#include <QObject>

struct EditorFixture;
class OvEditor;
class QWidget;

// The right area of the desktop editing screen with its panels, the margins of the text and opening at the end.
class TestEditorRightArea final : public QObject
{
    Q_OBJECT

public:
    TestEditorRightArea();
    // Its body must stand where EditorFixture is a complete type, because destroying the
    // unique_ptr deletes the fixture there.
    ~TestEditorRightArea() override;

private slots:
    void init();
    void cleanup();

    void everyPanelShowsAndClosesItself_data();
    void everyPanelShowsAndClosesItself();
    void everyPanelIsWholeAtTheSmallestWindow_data();
    void everyPanelIsWholeAtTheSmallestWindow();
    void storedPanelOpensWithTheScreen();
    void historyPanelFollowsSnapshotsNotKeystrokes();
    void historyPanelFollowsTheCurrentTab();
    void morePanelStoresAndApplies();
    void morePanelHeadingsStandApart();
    void clicksLeaveTheFocusInTheField();
    void openAtTheEnd_data();
    void openAtTheEnd();
    void marginsKeepTheTextUsable_data();
    void marginsKeepTheTextUsable();
    void fontPanelListsAreReadable_data();
    void fontPanelListsAreReadable();
    void fontPanelListsOpenBesideTheirBoxes();
    void panelTitlesStandInOnePlace();

private:
    void openBook();
    OvEditor *openChapter(int index);
    QWidget *panel() const;

    std::unique_ptr<EditorFixture> m_f;
};

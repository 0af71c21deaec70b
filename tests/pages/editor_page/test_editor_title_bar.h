/*
 * Declares the Qt Test class for the editor's title bar; init() gives every test and data row its
 * own fixture, and the _data slots supply the rows for the tests they are named after.
 */
#pragma once

#include <memory>

#include <QObject>

struct EditorFixture;
class QWidget;

class TestEditorTitleBar final : public QObject
{
    Q_OBJECT

public:
    TestEditorTitleBar();
    ~TestEditorTitleBar() override;

private slots:
    void init();
    void cleanup();

    void sizesPerStyle_data();
    void sizesPerStyle();
    void rightClickChoosesTheStyle();
    void commandsWithoutATabToast();
    void undoRedoAndComposeActOnTheCurrentTab();
    void panelButtonsToggleTheRightArea();
    void syncButtonFollowsTheSyncState();
    void buttonsLeaveTheFocusInTheField();
    void narrowWindowKeepsEveryCommandReachable_data();
    void narrowWindowKeepsEveryCommandReachable();

private:
    /* Has to run before item(), which searches the opened page. */
    void openBook();
    QWidget *item(const QString &name) const;

    std::unique_ptr<EditorFixture> m_f;
};

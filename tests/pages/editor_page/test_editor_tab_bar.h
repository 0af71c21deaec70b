/*
 * Declares the Qt Test class for the editor's tab strip; init() and cleanup() run around every
 * test function and data row, and the slots share the fixture behind m_f.
 */
#pragma once

#include <memory>

#include <QObject>

struct EditorFixture;
class QWidget;

class TestEditorTabBar final : public QObject
{
    Q_OBJECT

public:
    TestEditorTabBar();
    /* Declared without a body because destroying m_f needs the complete EditorFixture, which is
       just forward declared here. */
    ~TestEditorTabBar() override;

private slots:
    void init();
    void cleanup();

    void tabsShowNamesAndPlainTooltipsAfterTheirWait();
    void crossClosesExactlyOneTab_data();
    void crossClosesExactlyOneTab();
    void closingSelectsTheNeighbour();
    void contextMenuClosesOneOrAll();
    void arrowOpensTheListAndASecondPressClosesIt();
    void listTapsSwitchTabs();
    void listReordersByTheHandleOnly();
    void dropAfterATabClosedIsClamped();

private:
    void openTabs(int count);
    QWidget *tab(int index) const;
    QWidget *arrow() const;

    std::unique_ptr<EditorFixture> m_f;
};

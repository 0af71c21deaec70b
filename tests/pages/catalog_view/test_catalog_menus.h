/*
 * Declares the Qt Test class for the catalogue's context menus, their entries and their text
 * exports.
 */
#pragma once

#include <memory>

#include <QObject>

struct BookFixture;
class TestWindow;

class TestCatalogMenus final : public QObject
{
    Q_OBJECT

public:
    TestCatalogMenus();
    ~TestCatalogMenus() override;

private slots:
    void init();
    void cleanup();

    void entriesFollowTheRow_data();
    void entriesFollowTheRow();
    void newChapterPreselectsTheRowsVolume_data();
    void newChapterPreselectsTheRowsVolume();
    void exportsWriteTheGoldenTexts();
    void exportsHoldTextStillBeingSaved();

private:
    std::unique_ptr<BookFixture> m_f;
    /* Declared after m_f, so it is destroyed first, the order cleanup uses too. */
    std::unique_ptr<TestWindow> m_window;
};

/*
 * Declares a Qt Test suite in which each case gets a fresh fixture from init(), opens the book
 * through openWithKeyboard() and then reaches widgets through the find helpers.
 */
#pragma once

#include <memory>

#include <QObject>

struct EditorFixture;
class QuickInputBar;
class QWidget;

// The quick-input bar in the real editing screen, and its phrase page.
class TestQuickInputBar final : public QObject
{
    Q_OBJECT

public:
    TestQuickInputBar();
    ~TestQuickInputBar() override;

private slots:
    void init();
    void cleanup();

    void barShowsOnlyOverAKeyboard();
    void entryGoesIntoTheFieldTypedIn_data();
    void entryGoesIntoTheFieldTypedIn();
    void phraseRowFollowsTheList();
    void entryWithoutATabOrFocus();
    void phraseDialogRefusesAndKeepsTheDialog_data();
    void phraseDialogRefusesAndKeepsTheDialog();
    void chipsEditRemoveAndReorder();
    void pageSwitchesAndPictures();

private:
    QuickInputBar *openWithKeyboard();
    QWidget *openChapterBody();
    // Sees the currently shown row only; null when the text is not in it.
    QWidget *item(const QString &text) const;
    QWidget *find(const QString &name) const;
    QList<QWidget *> chips() const;

    // Created in init() and released in cleanup(), so no case inherits another's window.
    std::unique_ptr<EditorFixture> m_f;
};

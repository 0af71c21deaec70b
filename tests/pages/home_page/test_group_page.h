/*
 * Declares tests of the group page: its box of books, dragging inside and out of it, reloading and
 * closing.
 */
#pragma once

#include <memory>

#include <QObject>
#include <QPointer>

struct ShelfFixture;
class GroupPage;
class TestWindow;

class TestGroupPage final : public QObject
{
    Q_OBJECT

public:
    TestGroupPage();
    /* ShelfFixture and TestWindow are incomplete here, so the destructor must be defined where
       both are complete. */
    ~TestGroupPage() override;

private slots:
    void init();
    void cleanup();

    void showsTheGroupsBooksInItsBox();
    void bookDroppedOutsideTheBoxLeavesTheGroup();
    void releaseOverTheBoxOutsideCellsChangesNothing();
    void booksAreReorderedInsideTheGroup();
    void groupDissolvedElsewhereKeepsItsName();
    void reloadsOnGroupAndBookEventsOnly();
    void tapOutsideTheBoxClosesAndUnsubscribes();

private:
    QWidget *coverOf(const QString &id) const;

    std::unique_ptr<ShelfFixture> m_f;
    std::unique_ptr<TestWindow> m_window;
    /* Becomes null by itself once the page is destroyed. */
    QPointer<GroupPage> m_page;
};

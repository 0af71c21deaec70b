/*
 * Tests dragging and dropping catalogue rows, with a freshly built BookFixture for every test and
 * data row.
 */
#pragma once

#include <memory>

#include <QObject>

#include "core/beans/ov_node.h"

// Only declared here, so the constructor and destructor are defined in the source file, where the
// type is complete, as unique_ptr needs to delete it.
struct BookFixture;

class TestCatalogDrag final : public QObject
{
    Q_OBJECT

public:
    TestCatalogDrag();
    ~TestCatalogDrag() override;

private slots:
    void init();
    void cleanup();

    void dropStoresTheNewOrder_data();
    void dropStoresTheNewOrder();
    void failedDropSaysWhyAndLeavesTheRows_data();
    void failedDropSaysWhyAndLeavesTheRows();
    void dropOfChapterDeletedMeanwhileChangesNothing();
    void rowLooksShowWhereTheDropLands_data();
    void rowLooksShowWhereTheDropLands();
    void draggingVolumeCollapsesEveryVolume();

private:
    OvNode nodeOf(const QString &label) const;
    // The open book's tree as the catalogue shows it, in the form of storedCatalog().
    QString shownCatalog() const;

    std::unique_ptr<BookFixture> m_f;
};

/*
 * Drives CatalogDrag on a small stored book and checks the order a drop writes, the look of the
 * rows during a drag, and the volumes a drag closes. The data rows name nodes by short labels,
 * which nodeOf() turns into nodes of the open book. Results are compared as one line of text, read
 * from the database by storedCatalog() and from the open tree by shownCatalog(), so one expected
 * layout serves both. The drag and the order setting are reached through static calls and not
 * through the fixture, so cleanup() resets them separately.
 */
#include "test_catalog_drag.h"

#include <QTest>

#include "catalog_text.h"
#include "core/database/db_error.h"
#include "core/setting/setting_utils.h"
#include "pages/book_fixture.h"
#include "pages/catalog_view/catalog_drag.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/group_list_logic.h"

namespace {

// The layout after init(): 第5章 has joined the first volume, and 尾声 stands after 番外, the small
// book's own loose chapter. A data row's expected layout differs from this only by its one move.
const QString startLayout = QStringLiteral("第一卷[第1章 第2章 第5章] 第二卷[第3章 第4章] 番外 尾声 | 大纲 人物");

} // namespace

TestCatalogDrag::TestCatalogDrag() = default;
TestCatalogDrag::~TestCatalogDrag() = default;

// Qt Test calls this before every test and every data row, so no drop sees the result of another.
// The refresh brings the two added chapters into the open tree, which nodeOf() and shownCatalog()
// read.
void TestCatalogDrag::init()
{
    m_f = std::make_unique<BookFixture>();
    m_f->addChapter(QStringLiteral("第5章"), m_f->small.volumes[0].id);
    m_f->addChapter(QStringLiteral("尾声"));
    await(m_f->logic->refreshCatalogNodes());
}

// A failed check returns from its test at once and may skip that test's own end(), so the drag is
// ended here as well. The reversed order that some data rows switch on is put back too.
void TestCatalogDrag::cleanup()
{
    CatalogDrag::end();
    await(SettingUtils::isCatalogReverse().setValue(false));
    m_f.reset();
}

// v<i> a volume, c<i> a chapter of the small book, "第5章" and "尾声" the added ones, n<i> a note.
QString TestCatalogDrag::shownCatalog() const
{
    // Every entry ends with a space, so the "| " added after the loop gives the same " | " that
    // storedCatalog() writes. Without that match the two texts could not share an expected layout.
    QString tree;
    for (const OvNode &node : m_f->logic->catalogNodes().value()) {
        tree += (node.volume() ? node.volume()->name + QLatin1Char('[') + rowNames(node.children) + QLatin1Char(']')
                               : node.article()->name)
            + QLatin1Char(' ');
    }
    return tree + QStringLiteral("| ") + rowNames(m_f->logic->relateNodes().value());
}

// Turns a label into a copy of the node as the tree holds it now, so a caller that needs the
// expanded state must toggle first. For v, c and n the rest of the label is an index: "c2" is
// chapters[2], 第3章. Any other label is taken as a chapter's name and must match a chapter in the
// open tree, or the assertion fails.
OvNode TestCatalogDrag::nodeOf(const QString &label) const
{
    const SmallBook &small = m_f->small;
    const int i = label.mid(1).toInt();
    QString id;
    if (label.startsWith(QLatin1Char('v')))
        id = small.volumes[i].id;
    else if (label.startsWith(QLatin1Char('c')))
        id = small.chapters[i].id;
    else if (label.startsWith(QLatin1Char('n')))
        id = small.notes[i].id;
    else {
        // Two searches are needed for a name: the displayed rows include loose chapters such as 尾声
        // but not the chapters of a collapsed volume, so 第5章 is found only among the children of
        // its volume.
        for (const OvNode &row : m_f->logic->editorCatalogLogic()->catalogListLogic()->getNodes()) {
            if (row.article() && row.article()->name == label)
                id = row.id;
        }
        for (const OvNode &node : m_f->logic->catalogNodes().value()) {
            for (const OvNode &child : node.children) {
                if (child.article()->name == label)
                    id = child.id;
            }
        }
    }
    const std::optional<OvNode> node = m_f->logic->getNode(id);
    Q_ASSERT(node);
    return *node;
}

// The accepted drops come first, then the refused pairs. expandTarget matters for a chapter
// dropped on a volume: a collapsed one takes it at the end, an open one at the start, right under
// the volume's row.
void TestCatalogDrag::dropStoresTheNewOrder_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("expandTarget");
    QTest::addColumn<QString>("layout"); // "" = unchanged, nothing written

    QTest::newRow("chapter onto collapsed volume goes last")
        << "c0"
        << "v1" << false << "第一卷[第2章 第5章] 第二卷[第3章 第4章 第1章] 番外 尾声 | 大纲 人物";
    QTest::newRow("chapter onto expanded volume goes first")
        << "c0"
        << "v1" << true << "第一卷[第2章 第5章] 第二卷[第1章 第3章 第4章] 番外 尾声 | 大纲 人物";
    QTest::newRow("loose chapter onto volume")
        << "尾声"
        << "v1" << false << "第一卷[第1章 第2章 第5章] 第二卷[第3章 第4章 尾声] 番外 | 大纲 人物";
    // Within one volume the direction of the drag picks the side. 第1章 starts above 第2章 and lands
    // after it, giving 2 1 5; in the next row 第5章 starts below 第2章 and lands before it, giving 1 5
    // 2.
    QTest::newRow("down past a chapter of its volume goes after it")
        << "c0"
        << "c1" << false << "第一卷[第2章 第1章 第5章] 第二卷[第3章 第4章] 番外 尾声 | 大纲 人物";
    QTest::newRow("up past a chapter of its volume goes before it")
        << "第5章"
        << "c1" << false << "第一卷[第1章 第5章 第2章] 第二卷[第3章 第4章] 番外 尾声 | 大纲 人物";
    // Between groups the direction does not count: the chapter lands right after the target. The
    // same holds when a chapter leaves its volume for a loose one, as in the next two rows.
    QTest::newRow("onto a chapter of another volume goes right after it")
        << "c0"
        << "c2" << false << "第一卷[第2章 第5章] 第二卷[第3章 第1章 第4章] 番外 尾声 | 大纲 人物";
    QTest::newRow("onto a loose chapter leaves the volume")
        << "c2"
        << "c4" << false << "第一卷[第1章 第2章 第5章] 第二卷[第4章] 番外 第3章 尾声 | 大纲 人物";
    QTest::newRow("onto the last loose chapter")
        << "c0"
        << "尾声" << false << "第一卷[第2章 第5章] 第二卷[第3章 第4章] 番外 尾声 第1章 | 大纲 人物";
    // Loose chapters form a group of their own and follow the direction rule: 尾声 comes from below
    // 番外, so it lands before it.
    QTest::newRow("loose chapters reorder")
        << "尾声"
        << "c4" << false << "第一卷[第1章 第2章 第5章] 第二卷[第3章 第4章] 尾声 番外 | 大纲 人物";
    QTest::newRow("volume takes the place of a volume below")
        << "v0"
        << "v1" << false << "第二卷[第3章 第4章] 第一卷[第1章 第2章 第5章] 番外 尾声 | 大纲 人物";
    QTest::newRow("volume takes the place of a volume above")
        << "v1"
        << "v0" << false << "第二卷[第3章 第4章] 第一卷[第1章 第2章 第5章] 番外 尾声 | 大纲 人物";
    QTest::newRow("notes reorder") << "n1"
                                   << "n0" << false
                                   << "第一卷[第1章 第2章 第5章] 第二卷[第3章 第4章] 番外 尾声 | 人物 大纲";
    // From here on the pairs are refused: a volume on a chapter, a row on itself, and a note mixed
    // with volumes or chapters in either direction.
    QTest::newRow("volume onto chapter") << "v0"
                                         << "c3" << false << "";
    QTest::newRow("chapter onto itself") << "c1"
                                         << "c1" << false << "";
    QTest::newRow("volume onto itself") << "v1"
                                        << "v1" << false << "";
    QTest::newRow("note onto volume") << "n0"
                                      << "v0" << false << "";
    QTest::newRow("note onto chapter") << "n0"
                                       << "c4" << false << "";
    QTest::newRow("chapter onto note") << "c4"
                                       << "n1" << false << "";
}

void TestCatalogDrag::dropStoresTheNewOrder()
{
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(bool, expandTarget);
    QFETCH(QString, layout);

    const QString bookId = m_f->small.book.id;
    QCOMPARE(storedCatalog(bookId), startLayout);
    // The target is expanded before the nodes are taken, because they are copies and one taken
    // earlier would still carry the collapsed state.
    if (expandTarget)
        m_f->logic->editorCatalogLogic()->catalogListLogic()->toggleNode(nodeOf(target).id);
    const OvNode from = nodeOf(dragged);
    const OvNode to = nodeOf(target);
    // Layout text shows only names and order, so whole tables are kept as well: a refused drop
    // that rewrote a row without moving it would otherwise pass unnoticed.
    const QList<Article> articlesBefore = BookFixture::allRows<Article>();
    const QList<Volume> volumesBefore = BookFixture::allRows<Volume>();
    // The count is taken after the fixture is built, so only syncs started from here on are
    // measured.
    SyncUtils::isNeedSync().set(false);
    const int syncsBefore = SyncUtils::startedSyncCount();

    // The clock moves on before the drop, so a time stamped by an unwanted write can differ from
    // the one in the snapshots.
    TimeUtils::advance(1000);
    await(CatalogDrag::onDrop(from, to));
    BookFixture::settle();

    if (layout.isEmpty()) {
        QCOMPARE(BookFixture::allRows<Article>(), articlesBefore);
        QCOMPARE(BookFixture::allRows<Volume>(), volumesBefore);
        QCOMPARE(storedCatalog(bookId), startLayout);
        return;
    }
    QCOMPARE(storedCatalog(bookId), layout);
    // The open book follows: its tree is rebuilt from the stored order.
    QCOMPARE(shownCatalog(), layout);
    // Reordering volumes asks for no sync; a move into another volume starts one.
    const bool moved = from.article() && !to.hasChild && from.article()->volumeId != to.article()->volumeId;
    // hasChild marks a volume here, and moved reads to.article() only when the target is not one.
    // For example c0 onto c2 changes the volume and must raise the count, while c0 onto c1 or a
    // swap of notes is left unchecked either way.
    if (from.hasChild)
        QCOMPARE(SyncUtils::startedSyncCount(), syncsBefore);
    else if (moved || to.hasChild)
        QVERIFY(SyncUtils::startedSyncCount() > syncsBefore);
}

// Each of these pairs is accepted in dropStoresTheNewOrder(), so here it is the refused write, not
// the choice of target, that stops the drop. Two rows move a chapter to another volume and two
// only reorder.
void TestCatalogDrag::failedDropSaysWhyAndLeavesTheRows_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::newRow("chapter onto a volume") << "c0"
                                           << "v1";
    QTest::newRow("chapter onto a chapter of another volume") << "c0"
                                                              << "c2";
    QTest::newRow("chapter within its volume") << "c0"
                                               << "c1";
    QTest::newRow("volume onto a volume") << "v0"
                                          << "v1";
}

// Writes are refused only around the drop, and settle() runs before they are allowed again, so
// work the drop left for later fails too. The reason must be told exactly once, and both the
// stored order and the open tree must stay as they were.
void TestCatalogDrag::failedDropSaysWhyAndLeavesTheRows()
{
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    const OvNode from = nodeOf(dragged);
    const OvNode to = nodeOf(target);
    DbFixture::refuseWrites(true);
    await(CatalogDrag::onDrop(from, to));
    BookFixture::settle();
    DbFixture::refuseWrites(false);
    QCOMPARE(m_f->ui.log().filter(QStringLiteral("toastLong:移动失败：") + DbError::plainReason(8)).size(), 1);
    QCOMPARE(storedCatalog(m_f->small.book.id), startLayout);
    QCOMPARE(shownCatalog(), startLayout);
}

// The dragged node is taken while the chapter still exists, so both drops carry a stale row, one
// onto a volume and one onto a chapter of another volume. The snapshot comes after the removal has
// settled, which keeps the removal's own writes out of the comparison.
void TestCatalogDrag::dropOfChapterDeletedMeanwhileChangesNothing()
{
    const OvNode from = nodeOf(QStringLiteral("c0"));
    await(ArticleHelper::remove(m_f->small.chapters[0], true));
    BookFixture::settle();
    const QList<Article> before = BookFixture::allRows<Article>();
    await(CatalogDrag::onDrop(from, nodeOf(QStringLiteral("v1"))));
    await(CatalogDrag::onDrop(from, nodeOf(QStringLiteral("c3"))));
    BookFixture::settle();
    QCOMPARE(BookFixture::allRows<Article>(), before);
}

// target is the row under the pointer and row is the one whose look is asked; they differ in the
// first three cases. A bottom line means the drop lands below that row and a top line above it.
// The indent is 32 where the chapter would land inside a volume and 0 at the top level.
void TestCatalogDrag::rowLooksShowWhereTheDropLands_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("indent");

    using Kind = DropLook::Kind;
    // Both volumes are expanded: 第一卷 第1章 第2章 第5章 第二卷 第3章 第4章 番外 尾声.
    QTest::newRow("the dragged row") << false << "c0"
                                     << "c1"
                                     << "c0" << int(Kind::Dragged) << 0;
    QTest::newRow("another row") << false << "c0"
                                 << "c1"
                                 << "c2" << int(Kind::Normal) << 0;
    QTest::newRow("chapters while a volume is dragged") << false << "v0"
                                                        << "v1"
                                                        << "c2" << int(Kind::Dimmed) << 0;
    QTest::newRow("volume over a volume below") << false << "v0"
                                                << "v1"
                                                << "v1" << int(Kind::LineBottom) << 0;
    QTest::newRow("volume over a volume above") << false << "v1"
                                                << "v0"
                                                << "v0" << int(Kind::LineTop) << 0;
    // The reversed list shows the second volume above the first, so the same drop as two rows
    // earlier now draws its line on the other edge.
    QTest::newRow("volume over a volume, reversed") << true << "v0"
                                                    << "v1"
                                                    << "v1" << int(Kind::LineTop) << 0;
    QTest::newRow("chapter over an open volume") << false << "c4"
                                                 << "v1"
                                                 << "v1" << int(Kind::LineBottom) << 32;
    QTest::newRow("chapter below in its volume") << false << "c0"
                                                 << "c1"
                                                 << "c1" << int(Kind::LineBottom) << 32;
    QTest::newRow("chapter above in its volume") << false << "c1"
                                                 << "c0"
                                                 << "c0" << int(Kind::LineTop) << 32;
    QTest::newRow("chapter above, reversed") << true << "c0"
                                             << "c1"
                                             << "c1" << int(Kind::LineTop) << 32;
    // 第4章 comes from below 第1章, yet the line is at the bottom, because a chapter from another
    // volume lands after its target whatever the direction.
    QTest::newRow("chapter of another volume, above") << false << "c3"
                                                      << "c0"
                                                      << "c0" << int(Kind::LineBottom) << 32;
    QTest::newRow("loose chapter over loose chapter") << false << "尾声"
                                                      << "c4"
                                                      << "c4" << int(Kind::LineTop) << 0;
    QTest::newRow("chapter over a loose chapter") << false << "c0"
                                                  << "c4"
                                                  << "c4" << int(Kind::LineBottom) << 0;
    // A note cannot be dropped on a volume, so the row under the pointer gets no mark.
    QTest::newRow("note over a volume") << false << "n0"
                                        << "v0"
                                        << "v0" << int(Kind::Normal) << 0;
}

void TestCatalogDrag::rowLooksShowWhereTheDropLands()
{
    QFETCH(bool, reverse);
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(QString, row);
    QFETCH(int, kind);
    QFETCH(int, indent);

    // The order is set and both volumes are opened before the rows are read, since the look is
    // worked out against the list as it is displayed.
    await(SettingUtils::isCatalogReverse().setValue(reverse));
    GroupListLogic *list = m_f->logic->editorCatalogLogic()->catalogListLogic();
    list->toggleNode(m_f->small.volumes[0].id);
    list->toggleNode(m_f->small.volumes[1].id);
    const QList<OvNode> rows = list->getNodes();

    // The dragged node is set directly instead of through start(), which would close the volumes
    // for a volume drag and take rows such as c2 off the list.
    CatalogDrag::dragNode().set(nodeOf(dragged));
    CatalogDrag::enter(nodeOf(target));
    const DropLook look = CatalogDrag::lookOf(nodeOf(row), rows);
    QCOMPARE(int(look.kind), kind);
    QCOMPARE(look.indent, indent);

    CatalogDrag::end();
    QCOMPARE(CatalogDrag::lookOf(nodeOf(row), rows), DropLook{});
}

// Walks one drag through start, enter, leave and end. Both volumes are opened first, so the later
// check shows that dragging one volume closes the other as well.
void TestCatalogDrag::draggingVolumeCollapsesEveryVolume()
{
    GroupListLogic *list = m_f->logic->editorCatalogLogic()->catalogListLogic();
    list->toggleNode(m_f->small.volumes[0].id);
    list->toggleNode(m_f->small.volumes[1].id);

    // A chapter drag leaves them open.
    CatalogDrag::start(nodeOf(QStringLiteral("c0")), list);
    QVERIFY(m_f->logic->catalogNodes().at(0).isExpand);
    CatalogDrag::end();

    CatalogDrag::start(nodeOf(QStringLiteral("v1")), list);
    QCOMPARE(rowNames(list->getNodes()), QStringLiteral("第一卷 第二卷 番外 尾声"));
    CatalogDrag::enter(nodeOf(QStringLiteral("v0")));
    // Leaving a row that is no longer the target keeps the newer target.
    CatalogDrag::leave(nodeOf(QStringLiteral("c4")));
    QCOMPARE(CatalogDrag::targetNode().value()->id, m_f->small.volumes[0].id);
    // Leaving the current target does clear it, so no row stays marked once the pointer is off the
    // list.
    CatalogDrag::leave(nodeOf(QStringLiteral("v0")));
    QVERIFY(!CatalogDrag::targetNode().value());
    CatalogDrag::end();
    QVERIFY(!CatalogDrag::dragNode().value());
    // Ending the drag does not open the volumes again.
    QCOMPARE(rowNames(list->getNodes()), QStringLiteral("第一卷 第二卷 番外 尾声"));
}

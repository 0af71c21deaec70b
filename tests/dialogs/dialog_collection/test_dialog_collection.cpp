/*
 * Tests the dialogs that add, rename, delete and describe chapters, notes, volumes and groups,
 * from opening to the stored row. A test calls a DialogCollection function, takes the dialog from
 * the top of the fixture's window, presses or confirms it, and then reads the database, the toast
 * log and the sync counter. Layer counts tell whether a dialog has closed: 1 is the page alone.
 * Some tests make the database refuse writes for a while, to see that a failed store keeps the
 * dialog open for another try.
 */
#include "test_dialog_collection.h"

#include <QPlainTextEdit>
#include <QTest>

#include "core/database/db_error.h"
#include "core/database/group/group_dao.h"
#include "core/database/recycle/recycle.h"
#include "core/database/volume/volume_dao.h"
#include "core/helper/group_helper.h"
#include "core/helper/volume_helper.h"
#include "core/utils/id_utils.h"
#include "dialogs/dialog_collection/dialog_collection.h"
#include "dialogs/dialog_fixture.h"
#include "pages/catalog_view/catalog_logic.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_input_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

TestDialogCollection::TestDialogCollection() = default;
TestDialogCollection::~TestDialogCollection() = default;

void TestDialogCollection::init()
{
    // Each data row gets a fresh book, toast log and sync counter, which the exact counts in the
    // tests depend on.
    m_f = std::make_unique<DialogFixture>();
}

void TestDialogCollection::cleanup()
{
    m_f.reset();
}

// The last column is the number of recycle rows expected after the delete. A chapter or note gives
// one, while the volume gives two, since its chapters go to the bin.
void TestDialogCollection::deleteDialogsNameTheKindAndBin_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("binned");

    QTest::newRow("chapter") << "chapter"
                             << "删除章节：第1章"
                             << "章节将放入回收站。恢复期限：30天。" << 1;
    QTest::newRow("related note") << "note"
                                  << "删除相关：大纲"
                                  << "相关将放入回收站。恢复期限：30天。" << 1;
    QTest::newRow("volume") << "volume"
                            << "删除分卷：第二卷"
                            << "分卷内章节移入回收站。恢复期限：30天。" << 2;
}

void TestDialogCollection::deleteDialogsNameTheKindAndBin()
{
    QFETCH(QString, row);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(int, binned);
    const SmallBook &small = m_f->book->small;
    // Called twice, once to cancel and once to delete, so both rounds open the dialog in the same
    // way.
    auto open = [&] {
        if (row == QLatin1String("chapter"))
            DialogCollection::showDeleteArticleDialog(small.chapters[0]);
        else if (row == QLatin1String("note"))
            DialogCollection::showDeleteArticleDialog(small.notes[0]);
        else
            DialogCollection::showDeleteVolumeDialog(small.volumes[1]);
    };

    // "取消" changes nothing.
    open();
    OvConfirmDialog *dialog = m_f->top<OvConfirmDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), title);
    QCOMPARE(dialog->message(), message);
    QCOMPARE(dialog->options().confirmButton, QStringLiteral("删除"));
    QVERIFY(dialog->options().isDanger);
    DialogFixture::press(dialog, QStringLiteral("ovDialogCancelButton"));
    QTRY_COMPARE(m_f->layers(), 1);
    // Gives a wrongly started delete time to reach the database before the bin is checked.
    BookFixture::settle();
    QVERIFY(BookFixture::allRows<Recycle>().isEmpty());

    // A delete that cannot be stored says why and leaves the dialog, and confirming again deletes.
    open();
    dialog = m_f->top<OvConfirmDialog>();
    // Makes the coming delete fail; it has to be lifted again before the second confirm below.
    DbFixture::refuseWrites(true);
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(
        m_f->book->ui.log().filter(QStringLiteral("toastLong:删除失败：") + DbError::plainReason(8)).size(), 1);
    BookFixture::settle();
    // The same object as before, so the dialog stayed open rather than closing and coming back.
    QCOMPARE(m_f->top<OvConfirmDialog>(), dialog);
    QVERIFY(BookFixture::allRows<Recycle>().isEmpty());
    DbFixture::refuseWrites(false);
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    // The exact count also shows that the refused attempt left nothing behind: a volume gives 2,
    // not 4.
    QCOMPARE(int(BookFixture::allRows<Recycle>().size()), binned);
    QVERIFY(m_f->syncsStarted() > 0);
    // The open book follows.
    if (row == QLatin1String("volume"))
        QCOMPARE(m_f->book->logic->catalogNodes().size(), 2);
}

// The proposal continues from the last volume and keeps its style of numeral, so "第十卷" leads to
// "第十一卷". When the last name has no number, as with "番外卷", it starts again at "第1卷", even though
// "第七卷" comes earlier.
void TestDialogCollection::addVolumeProposesTheNextNumber_data()
{
    QTest::addColumn<QStringList>("names"); // the book's volumes, replacing the small book's
    QTest::addColumn<QString>("proposal");

    QTest::newRow("no volume") << QStringList{} << "第1卷";
    QTest::newRow("after 第2卷") << QStringList{"第1卷", "第2卷"} << "第3卷";
    QTest::newRow("Chinese stays Chinese") << QStringList{"第九卷", "第十卷"} << "第十一卷";
    QTest::newRow("only the last counts") << QStringList{"第七卷", "番外卷"} << "第1卷";
}

void TestDialogCollection::addVolumeProposesTheNextNumber()
{
    QFETCH(QStringList, names);
    QFETCH(QString, proposal);
    const SmallBook &small = m_f->book->small;
    // The fixture's own volumes would otherwise take part in the numbering.
    for (const Volume &volume : small.volumes)
        await(AppDb::volumeDao().remove(volume));
    for (const QString &name : names)
        await(VolumeHelper::insert(name, small.book.id, false));

    // Awaited, so the dialog is already on top when the next line asks for it.
    await(DialogCollection::showAddVolumeDialog(small.book.id));
    OvInputDialog *dialog = m_f->top<OvInputDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("新建分卷"));
    QCOMPARE(dialog->hint(), QStringLiteral("请输入分卷名"));
    QCOMPARE(dialog->text(), proposal);

    // Confirms without editing, so the proposal itself becomes the stored name.
    dialog->confirm();
    QTRY_COMPARE(m_f->layers(), 1);
    const QList<Volume> volumes = await(VolumeHelper::queryListByBookId(small.book.id));
    // The new volume must also come last in the book, not merely exist.
    QCOMPARE(volumes.last().name, proposal);
    QVERIFY(m_f->syncsStarted() > 0);
}

// Covers the limits on both sides: 0 and 101 characters are refused, 100 pass. An empty toast
// column means that the name has to be stored.
void TestDialogCollection::namesAreCheckedBeforeStoring_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toast"); // "" when the name is stored

    const QString hundred(100, QChar(0x5B57));
    QTest::newRow("empty volume name") << "volume"
                                       << ""
                                       << "toastLong:请输入分卷名";
    QTest::newRow("empty chapter name") << "chapter"
                                        << ""
                                        << "toastLong:请输入章节名";
    QTest::newRow("empty note name") << "note"
                                     << ""
                                     << "toastLong:请输入相关名";
    QTest::newRow("empty group name") << "group"
                                      << ""
                                      << "toastLong:请输入分组名";
    QTest::newRow("100 characters pass") << "volume" << hundred << "";
    QTest::newRow("101 characters are refused")
        << "chapter" << hundred + QChar(0x5B57) << "toastLong:章节名限1～100个字符";
    // Two blanks must be stored as they are, so the name is not trimmed before the check or on the
    // way to the database.
    QTest::newRow("a name of blanks is a name") << "chapter"
                                                << "  "
                                                << "";
    // Confirming an unchanged name counts as a normal store: the dialog closes and a sync starts.
    QTest::newRow("same name stored again") << "group"
                                            << "分组"
                                            << "";
}

// The name under test gets into the dialog as its initial text, by way of a changed copy of the
// row. Nothing is typed; confirm() submits what the dialog opened with.
void TestDialogCollection::namesAreCheckedBeforeStoring()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, toast);
    const SmallBook &small = m_f->book->small;
    // A group is stored here for the rename rows to work on. Its copy below gets the new name and
    // keeps the id, so the rename reaches this row.
    Group group;
    group.id = IdUtils::createUUID();
    group.sync = SyncMark::add;
    group.name = QStringLiteral("分组");
    await(AppDb::groupDao().insert(group));

    // The initial text is the stored name, which may be longer than typing allows.
    Article chapter = small.chapters[0];
    chapter.name = name;
    Volume volume = small.volumes[0];
    volume.name = name;
    Group renamedGroup = group;
    renamedGroup.name = name;
    // The note kind opens the dialog for a new note, which starts empty. That suits its single
    // row, whose name is empty too.
    if (kind == QLatin1String("volume"))
        await(DialogCollection::showRenameVolumeDialog(volume));
    else if (kind == QLatin1String("chapter"))
        await(DialogCollection::showRenameArticleDialog(chapter));
    else if (kind == QLatin1String("note"))
        DialogCollection::showAddRelateDialog(small.book.id);
    else
        await(DialogCollection::showRenameGroupDialog(renamedGroup));
    OvInputDialog *dialog = m_f->top<OvInputDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), name);
    // Cleared so that the log compared below holds only what confirm() causes.
    m_f->book->ui.bridge().log.clear();
    dialog->confirm();
    BookFixture::settle();

    // A refused name gives exactly one toast, leaves the same dialog open and starts no sync.
    if (!toast.isEmpty()) {
        QCOMPARE(m_f->book->ui.log(), QStringList{toast});
        QCOMPARE(m_f->top<OvInputDialog>(), dialog);
        QCOMPARE(m_f->syncsStarted(), 0);
        return;
    }
    QTRY_COMPARE(m_f->layers(), 1);
    QVERIFY(m_f->syncsStarted() > 0);
    // Reads the row back by id, so the rename must have changed the existing row. Notes have no
    // branch, as their one row ends with the toast above.
    if (kind == QLatin1String("volume"))
        QCOMPARE(BookFixture::stored<Volume>(volume.id)->name, name);
    else if (kind == QLatin1String("chapter"))
        QCOMPARE(BookFixture::stored<Article>(chapter.id)->name, name);
    else if (kind == QLatin1String("group"))
        QCOMPARE(BookFixture::stored<Group>(group.id)->name, name);
}

// The dialog has to survive a refused write with its text intact, so that a second confirm can
// succeed without typing the name again.
void TestDialogCollection::failedStoreSaysWhyAndKeepsTheDialog()
{
    const SmallBook &small = m_f->book->small;
    await(DialogCollection::showAddVolumeDialog(small.book.id));
    OvInputDialog *dialog = m_f->top<OvInputDialog>();
    QVERIFY(dialog);
    const QString proposed = dialog->text();
    DbFixture::refuseWrites(true);
    dialog->confirm();
    QTRY_COMPARE(
        m_f->book->ui.log().filter(QStringLiteral("toastLong:新建分卷失败：") + DbError::plainReason(8)).size(), 1);
    BookFixture::settle();
    // A failed insert must neither close the dialog nor replace it.
    QCOMPARE(m_f->top<OvInputDialog>(), dialog);
    QCOMPARE(dialog->text(), proposed);
    DbFixture::refuseWrites(false);
    dialog->confirm();
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    // The two volumes of the small book and one new one; the refused attempt adds none.
    QCOMPARE(await(VolumeHelper::queryListByBookId(small.book.id)).size(), 3);
}

// The insert does not finish within confirm(), so a second press can arrive while the first is
// still under way. It must not create a second row.
void TestDialogCollection::doubleConfirmCreatesOneRow()
{
    const SmallBook &small = m_f->book->small;
    await(DialogCollection::showAddVolumeDialog(small.book.id));
    OvInputDialog *dialog = m_f->top<OvInputDialog>();
    // Two presses before the first insert is stored.
    dialog->confirm();
    dialog->confirm();
    QTRY_COMPARE(m_f->layers(), 1);
    // A second insert could still land after the dialog has closed; settling first makes the count
    // below catch it.
    BookFixture::settle();
    // Two volumes were there before, so a doubled insert would give 4.
    QCOMPARE(await(VolumeHelper::queryListByBookId(small.book.id)).size(), 3);

    DialogCollection::showAddRelateDialog(small.book.id);
    dialog = m_f->top<OvInputDialog>();
    // The note dialog opens empty and an empty name is refused, so it needs a text before the two
    // presses.
    dialog->inputCtrl()->setText(QStringLiteral("设定"), OvTextEditingController::Origin::User);
    dialog->confirm();
    dialog->confirm();
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    QCOMPARE(await(ArticleHelper::querySimpleArticles(ArticleType::relate, small.book.id, QString())).size(), 3);
}

void TestDialogCollection::newRelatedNoteStandsOutsideVolumes()
{
    const SmallBook &small = m_f->book->small;
    DialogCollection::showAddRelateDialog(small.book.id);
    OvInputDialog *dialog = m_f->top<OvInputDialog>();
    QCOMPARE(dialog->title(), QStringLiteral("新建作品相关"));
    QCOMPARE(dialog->hint(), QStringLiteral("请输入作品相关名称"));
    QCOMPARE(dialog->text(), QString());
    dialog->inputCtrl()->setText(QStringLiteral("世界观"), OvTextEditingController::Origin::User);
    dialog->confirm();
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    // The empty last argument is the volume id: the query asks for notes that belong to no volume.
    const QList<Article> notes = await(ArticleHelper::queryArticles(ArticleType::relate, small.book.id, QString()));
    QCOMPARE(notes.size(), 3);
    QCOMPARE(notes.last().name, QStringLiteral("世界观"));
    // Related notes hang on the book directly, unlike chapters, which have a volume.
    QCOMPARE(notes.last().volumeId, QString());
    // A new note does not start out blank: it holds two full-width spaces as the indent of its
    // first paragraph.
    QCOMPARE(notes.last().text, QStringLiteral("\u3000\u3000"));
    // The open book shows and reveals it on the notes tab.
    QCOMPARE(m_f->book->logic->relateNodes().size(), 3);
    // Creating the note must also switch the catalog to the tab that shows it.
    QCOMPARE(m_f->book->logic->editorCatalogLogic()->tabIndex().value(), 1);
}

void TestDialogCollection::detailsShowTheRowInfo()
{
    const SmallBook &small = m_f->book->small;
    DialogCollection::showArticleDetailsDialog(small.notes[1]);
    OvMessageDialog *dialog = m_f->top<OvMessageDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("详细信息"));
    // Compared with the helper's own text rather than a fixed string, so this checks that the
    // dialog passes it on unchanged.
    QCOMPARE(dialog->message(), ArticleHelper::queryArticleInfo(small.notes[1]));
    QCOMPARE(dialog->options().button, QStringLiteral("知道了"));
    // Calls the handler of the button directly and expects the dialog to close.
    dialog->onTap();
    QTRY_COMPARE(m_f->layers(), 1);

    // Awaited, unlike the article version, because the volume's info text comes from an
    // asynchronous query and the dialog follows it.
    await(DialogCollection::showVolumeDetailsDialog(small.volumes[0]));
    dialog = m_f->top<OvMessageDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), await(VolumeHelper::queryVolumeInfo(small.volumes[0])));
}

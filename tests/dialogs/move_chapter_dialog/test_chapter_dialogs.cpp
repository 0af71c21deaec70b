/*
 * Drives the dialogs that add and move a chapter through a real window and checks both what they
 * show and what the database then holds. Each test sets the remembered volume, opens a dialog,
 * edits it through its logic, presses a button by object name and compares the stored catalogue as
 * one line of text. Both dialogs share the remembered volume: it preselects the entry on opening
 * and takes the chosen one on confirming, so it has to be set before a dialog opens. Proposals and
 * writes finish in the event loop, hence the polling and settling before comparisons.
 */
#include "test_chapter_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include "core/database/db_error.h"

#include "core/database/volume/volume_dao.h"
#include "core/helper/volume_helper.h"
#include "dialogs/dialog_collection/dialog_collection.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/move_chapter_dialog/add_chapter_dialog.h"
#include "dialogs/move_chapter_dialog/add_chapter_dialog_logic.h"
#include "dialogs/move_chapter_dialog/move_chapter_dialog.h"
#include "dialogs/move_chapter_dialog/move_chapter_dialog_logic.h"
#include "dialogs/move_chapter_dialog/volume_choice.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/catalog_text.h"
#include "support/test_env.h"
#include "widgets/drop_down_probe.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

// What the writer's typing leaves in a field.
void type(OvTextEditingController *controller, const QString &text)
{
    // Origin::User makes the change count as typed. The proposal logic has to tell such text from
    // its own writes, and the tests for kept names depend on that.
    controller->setText(text, OvTextEditingController::Origin::User);
}

// Returns the names in list order, so comparing the result checks the order of the entries as well
// as their presence.
QStringList entryNames(VolumeChoice *choice)
{
    QStringList names;
    for (const DropDownItem &item : choice->items().value())
        names << item.name;
    return names;
}

} // namespace

// Defaulted here rather than in the header, because m_f needs the complete DialogFixture to delete
// it.
TestChapterDialogs::TestChapterDialogs() = default;
TestChapterDialogs::~TestChapterDialogs() = default;

void TestChapterDialogs::init()
{
    // Runs before each test function and each data row, so every row starts from an unchanged
    // book, no remembered volume and one layer in the navigator.
    m_f = std::make_unique<DialogFixture>();
}

void TestChapterDialogs::cleanup()
{
    // Frees the window and then the book now, not when the next init() replaces them, so two
    // fixtures never exist at once.
    m_f.reset();
}

// Opens the dialog and lets its first loading settle. Returns null when the top layer is something
// else; the caller has to check before using the result.
AddChapterDialog *TestChapterDialogs::openAdd()
{
    await(DialogCollection::showAddChapterDialog());
    AddChapterDialog *dialog = m_f->top<AddChapterDialog>();
    if (dialog)
        BookFixture::settle();
    return dialog;
}

void TestChapterDialogs::addProposesTheNextNumberOfTheVolume_data()
{
    QTest::addColumn<int>("preselect");    // index of the small book's volume, -1 for none, 2 for a new empty one
    QTest::addColumn<QString>("lastName"); // renames the last chapter there first, "" to keep it
    QTest::addColumn<QString>("proposal");

    // Volume index 1 holds 第3章 and 第4章, so the number after its last chapter is 5.
    QTest::newRow("after 第4章") << 1 << ""
                                 << "第5章";
    QTest::newRow("after 第2章") << 0 << ""
                                 << "第3章";
    QTest::newRow("words after the number are dropped") << 0 << "第3章 归来"
                                                        << "第4章";
    QTest::newRow("Chinese numerals stay Chinese") << 1 << "第十二章"
                                                   << "第十三章";
    // The last chapter outside the volumes is 番外, which has no number to continue, so counting
    // starts at 1.
    QTest::newRow("outside every volume after a name without number") << -1 << ""
                                                                      << "第1章";
    // Counting is per volume: an empty one starts at 1 and does not carry on from 第4章 in the
    // volume before it.
    QTest::newRow("a volume without chapters") << 2 << ""
                                               << "第1章";
}

void TestChapterDialogs::addProposesTheNextNumberOfTheVolume()
{
    QFETCH(int, preselect);
    QFETCH(QString, lastName);
    QFETCH(QString, proposal);
    const SmallBook &small = m_f->book->small;
    // Stays empty for -1, and an empty id means outside every volume.
    QString volumeId;
    if (preselect == 2)
        volumeId = (*await(VolumeHelper::insert(QStringLiteral("第三卷"), small.book.id, false))).id;
    else if (preselect >= 0)
        volumeId = small.volumes[preselect].id;
    // Each of the two volumes holds two chapters, so the last one of volume 1 is chapters[1 * 2 +
    // 1], that is 第4章. A row that renames must therefore preselect 0 or 1; -1 would give index -1.
    if (!lastName.isEmpty())
        await(ArticleHelper::updateTitle(small.chapters[preselect * 2 + 1].id, lastName));
    m_f->book->logic->selectVolumeId().set(volumeId);

    AddChapterDialog *dialog = openAdd();
    QVERIFY(dialog);
    AddChapterDialogLogic *logic = dialog->logic();
    QCOMPARE(logic->volumes()->selectedId(), volumeId);
    // Polls, since the proposal may arrive only after the dialog is on screen.
    QTRY_COMPARE(logic->name(), proposal);
    auto *field = dialog->findChild<OvTextField *>(QStringLiteral("chapterNameField"));
    QVERIFY(field);
    // Field and logic share one controller, so what is typed in the field is the name that gets
    // stored, with no copying between them.
    QCOMPARE(field->controller(), logic->nameController());
    // A proposal is the program's write: no undo step, nothing reported as typed.
    QVERIFY(!logic->nameController()->document()->isUndoAvailable());
    auto *dropdown = dialog->findChild<QComboBox *>(QStringLiteral("volumeDropdown"));
    QVERIFY(dropdown);
    QCOMPARE(dropdown->itemText(0), QStringLiteral("未分卷"));
    QCOMPARE(dropdown->currentText(), logic->volumes()->selectItem().value().name);
}

// The open list of "选择分卷": the chosen volume marked, the one under the pointer tinted, every name readable.
void TestChapterDialogs::volumeListShowsTheChosenAndTheHovered()
{
    m_f->book->logic->selectVolumeId().set(m_f->book->small.volumes[0].id);
    AddChapterDialog *dialog = openAdd();
    QVERIFY(dialog);
    auto *dropdown = dialog->findChild<QComboBox *>(QStringLiteral("volumeDropdown"));
    QVERIFY(dropdown);
    // Waits for 未分卷 and both volumes to be listed before the index is read.
    QTRY_VERIFY(dropdown->count() >= 3);
    // Entry 0 is 未分卷, so volumes[0] is entry 1. The probe below gets the two entries that are
    // left, 2 and 0.
    QCOMPARE(dropdown->currentIndex(), 1);
    const DropDownProbe::Look look = DropDownProbe::open(dropdown, 2, 0);
    QVERIFY(!look.picture.isNull());
    look.picture.save(
        QDir(TestEnv::outputDir(QStringLiteral("move_chapter_dialog"))).filePath(QStringLiteral("volume_list.png")));
    QVERIFY(look.chosen.marked && !look.hovered.marked && !look.other.marked);
    // The tint is checked against an entry that is neither chosen nor hovered, so a list that
    // colours all its rows alike fails.
    QVERIFY(look.hovered.ground != look.other.ground);
    for (const double contrast : {look.chosen.contrast, look.hovered.contrast, look.other.contrast})
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
}

void TestChapterDialogs::addKeepsANameTheWriterTyped()
{
    const SmallBook &small = m_f->book->small;
    m_f->book->logic->selectVolumeId().set(small.volumes[0].id);
    AddChapterDialog *dialog = openAdd();
    AddChapterDialogLogic *logic = dialog->logic();
    // 第一卷 ends with 第2章. selectVolume() below counts list entries, not volumes: 0 is 未分卷, 1 is 第一卷
    // and 2 is 第二卷.
    QTRY_COMPARE(logic->name(), QStringLiteral("第3章"));

    // Another volume proposes again while the proposal stands.
    logic->selectVolume(2);
    QTRY_COMPARE(logic->name(), QStringLiteral("第5章"));
    logic->selectVolume(0);
    QTRY_COMPARE(logic->name(), QStringLiteral("第1章"));

    // Once the writer typed a name of their own, it stays.
    type(logic->nameController(), QStringLiteral("序章"));
    logic->selectVolume(1);
    // The name should not change here, so polling would pass at once. Settling first gives an
    // unwanted proposal the time to arrive and be caught.
    BookFixture::settle();
    QCOMPARE(logic->name(), QStringLiteral("序章"));

    // Typing back exactly the last proposal lets proposals resume.
    type(logic->nameController(), QStringLiteral("第1章"));
    // Entry 1 is already selected, so choosing it again must propose too. The text that counts as
    // the last proposal is 第1章, the last one written to the field, not the 第3章 that was held back
    // for 序章.
    logic->selectVolume(1);
    QTRY_COMPARE(logic->name(), QStringLiteral("第3章"));
}

void TestChapterDialogs::addStoresLastAndRemembersTheVolume()
{
    const SmallBook &small = m_f->book->small;
    m_f->book->logic->selectVolumeId().set(small.volumes[0].id);
    AddChapterDialog *dialog = openAdd();
    QTRY_COMPARE(dialog->logic()->name(), QStringLiteral("第3章"));
    dialog->logic()->selectVolume(2); // 第二卷
    QTRY_COMPARE(dialog->logic()->name(), QStringLiteral("第5章"));
    // A QPointer turns null when its object is deleted, which lets the test see below that the
    // logic does not outlive the dialog.
    QPointer<AddChapterDialogLogic> logic = dialog->logic();
    TestWindow::settle();
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("volumeDropdown"))->currentText(), QStringLiteral("第二卷"));
    m_f->window->window()->grab().save(
        QDir(TestEnv::outputDir(QStringLiteral("move_chapter_dialog"))).filePath(QStringLiteral("add_chapter.png")));
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    // One layer is the plain page the fixture pushed, so this waits until the dialog has closed.
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    // Volumes come with their chapters in brackets, then the chapters outside them. 第5章 has to be
    // last in 第二卷, and the names after the bar must stay as they were.
    QCOMPARE(
        storedCatalog(small.book.id), QStringLiteral("第一卷[第1章 第2章] 第二卷[第3章 第4章 第5章] 番外 | 大纲 人物"));
    QCOMPARE(m_f->book->logic->selectVolumeId().value(), small.volumes[1].id);
    QVERIFY(m_f->syncsStarted() > 0);
    // The dialog's logic went with it.
    QTRY_VERIFY(logic.isNull());

    // The next dialogs start on that volume.
    dialog = openAdd();
    QCOMPARE(dialog->logic()->volumes()->selectedId(), small.volumes[1].id);
    // The chapter just stored now counts: 第二卷 ends with 第5章, so 6 is next.
    QTRY_COMPARE(dialog->logic()->name(), QStringLiteral("第6章"));
    DialogFixture::press(dialog, QStringLiteral("ovDialogCancelButton"));
    QTRY_COMPARE(m_f->layers(), 1);
    DialogCollection::showMoveChapterDialog(small.chapters[4]);
    auto *move = m_f->top<MoveChapterDialog>();
    BookFixture::settle();
    QCOMPARE(move->logic()->volumes()->selectedId(), small.volumes[1].id);
}

void TestChapterDialogs::addRefusesAnEmptyNameAndDoubleClicks()
{
    const SmallBook &small = m_f->book->small;
    AddChapterDialog *dialog = openAdd();
    // No volume is remembered in a fresh fixture, so the dialog starts on 未分卷 and proposes 第1章.
    QTRY_COMPARE(dialog->logic()->name(), QStringLiteral("第1章"));
    type(dialog->logic()->nameController(), QString());
    // Drops earlier entries, so the comparison below proves that the refusal shows this one toast
    // and nothing else.
    m_f->book->ui.bridge().log.clear();
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    BookFixture::settle();
    QCOMPARE(m_f->book->ui.log(), QStringList{QStringLiteral("toast:请输入章节名")});
    QCOMPARE(m_f->top<AddChapterDialog>(), dialog);

    type(dialog->logic()->nameController(), QStringLiteral("新的"));
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    // The test runs no event loop between the two presses, so the second can come while the first
    // is still storing. It must not add a second 新的.
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    QCOMPARE(
        storedCatalog(small.book.id), QStringLiteral("第一卷[第1章 第2章] 第二卷[第3章 第4章] 番外 新的 | 大纲 人物"));
}

void TestChapterDialogs::moveTakesTheChapterLastAndRemembersTheVolume()
{
    const SmallBook &small = m_f->book->small;
    m_f->book->logic->selectVolumeId().set(small.volumes[0].id);
    // The preselection is the volume last chosen, not the chapter's own.
    DialogCollection::showMoveChapterDialog(small.chapters[2]);
    auto *dialog = m_f->top<MoveChapterDialog>();
    QVERIFY(dialog);
    BookFixture::settle();
    QCOMPARE(entryNames(dialog->logic()->volumes()), (QStringList{"未分卷", "第一卷", "第二卷"}));
    QCOMPARE(dialog->logic()->volumes()->selectedId(), small.volumes[0].id);
    m_f->window->window()->grab().save(
        QDir(TestEnv::outputDir(QStringLiteral("move_chapter_dialog"))).filePath(QStringLiteral("move_chapter.png")));
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    QCOMPARE(storedCatalog(small.book.id), QStringLiteral("第一卷[第1章 第2章 第3章] 第二卷[第4章] 番外 | 大纲 人物"));

    // To "未分卷": last among the chapters outside every volume.
    DialogCollection::showMoveChapterDialog(small.chapters[0]);
    dialog = m_f->top<MoveChapterDialog>();
    BookFixture::settle();
    dialog->logic()->volumes()->select(0);
    DialogFixture::press(dialog, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    QCOMPARE(storedCatalog(small.book.id), QStringLiteral("第一卷[第2章 第3章] 第二卷[第4章] 番外 第1章 | 大纲 人物"));
    // 未分卷 is remembered like a volume, as an empty id, and replaces the id of 第一卷.
    QCOMPARE(m_f->book->logic->selectVolumeId().value(), QString());

    // "取消" moves nothing.
    DialogCollection::showMoveChapterDialog(small.chapters[1]);
    dialog = m_f->top<MoveChapterDialog>();
    BookFixture::settle();
    DialogFixture::press(dialog, QStringLiteral("ovDialogCancelButton"));
    QTRY_COMPARE(m_f->layers(), 1);
    // Lets a write that should not happen reach the database before the catalogue is compared with
    // the one from the previous step.
    BookFixture::settle();
    QCOMPARE(storedCatalog(small.book.id), QStringLiteral("第一卷[第2章 第3章] 第二卷[第4章] 番外 第1章 | 大纲 人物"));
}

void TestChapterDialogs::failedWritesSayWhyAndKeepTheDialog()
{
    const SmallBook &small = m_f->book->small;
    const QString reason = DbError::plainReason(8); // SQLITE_READONLY
    const QString before = storedCatalog(small.book.id);
    // Counts the long toasts containing the text. The log is not cleared in this test, so a
    // repeated failure raises the count from 1 to 2.
    const auto told = [this](const QString &text) {
        return m_f->book->ui.log().filter(QStringLiteral("toastLong:") + text).size();
    };

    // A new chapter: the dialog stays with its name, and "确定" adds it once writing works.
    m_f->book->logic->selectVolumeId().set(small.volumes[0].id);
    AddChapterDialog *add = openAdd();
    QVERIFY(add);
    QTRY_COMPARE(add->logic()->name(), QStringLiteral("第3章"));
    // Refused only once the proposal is there, so that storing is the one step that fails.
    DbFixture::refuseWrites(true);
    DialogFixture::press(add, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(told(QStringLiteral("新建章节失败：") + reason), 1);
    BookFixture::settle();
    QCOMPARE(m_f->top<AddChapterDialog>(), add);
    QCOMPARE(storedCatalog(small.book.id), before);
    DbFixture::refuseWrites(false);
    // The same dialog is confirmed again without retyping, which shows that a failure leaves both
    // the name and the button usable.
    DialogFixture::press(add, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    // 第3章 now exists in both volumes: proposals look at the chosen volume alone, and equal names
    // in different volumes are accepted.
    QCOMPARE(
        storedCatalog(small.book.id), QStringLiteral("第一卷[第1章 第2章 第3章] 第二卷[第3章 第4章] 番外 | 大纲 人物"));

    // Moving a chapter: the same.
    DialogCollection::showMoveChapterDialog(small.chapters[3]);
    auto *move = m_f->top<MoveChapterDialog>();
    QVERIFY(move);
    BookFixture::settle();
    DbFixture::refuseWrites(true);
    DialogFixture::press(move, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(told(QStringLiteral("移动失败：") + reason), 1);
    BookFixture::settle();
    QCOMPARE(m_f->top<MoveChapterDialog>(), move);
    // A second failure must be told again. If the guard against double clicks stayed set after the
    // first one, this press would do nothing and the count would stay at 1.
    DialogFixture::press(move, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(told(QStringLiteral("移动失败：") + reason), 2);
    DbFixture::refuseWrites(false);
    DialogFixture::press(move, QStringLiteral("ovDialogConfirmButton"));
    QTRY_COMPARE(m_f->layers(), 1);
    BookFixture::settle();
    // Confirming the add dialog left 第一卷 remembered, so 第4章 goes there with no choice made in this
    // dialog.
    QCOMPARE(
        storedCatalog(small.book.id), QStringLiteral("第一卷[第1章 第2章 第3章 第4章] 第二卷[第3章] 番外 | 大纲 人物"));
}

void TestChapterDialogs::moveOffersTheBooksVolumes_data()
{
    QTest::addColumn<bool>("withoutVolumes");
    QTest::addColumn<bool>("rememberedGone");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");

    QTest::newRow("book without volumes") << true << false << QStringList{"未分卷"} << "未分卷";
    // The remembered id no longer matches a volume, so the choice has to fall back to 未分卷.
    QTest::newRow("remembered volume deleted") << false << true << QStringList{"未分卷", "第二卷"} << "未分卷";
}

void TestChapterDialogs::moveOffersTheBooksVolumes()
{
    QFETCH(bool, withoutVolumes);
    QFETCH(bool, rememberedGone);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected);
    const SmallBook &small = m_f->book->small;
    if (withoutVolumes) {
        for (const Volume &volume : small.volumes)
            await(AppDb::volumeDao().remove(volume));
    }
    if (rememberedGone) {
        // Remembered first and deleted afterwards, so the dialog opens with the id of a volume
        // that is gone.
        m_f->book->logic->selectVolumeId().set(small.volumes[0].id);
        await(VolumeHelper::remove(small.volumes[0], true));
    }
    DialogCollection::showMoveChapterDialog(small.chapters[4]);
    auto *dialog = m_f->top<MoveChapterDialog>();
    BookFixture::settle();
    QCOMPARE(entryNames(dialog->logic()->volumes()), entries);
    QCOMPARE(dialog->logic()->volumes()->selectItem().value().name, selected);
}

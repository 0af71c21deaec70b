/*
 * Checks the catalogue's context menus without drawing them: a test asks a menu class for its
 * entry list, compares the titles or calls an entry's onTap, then looks at what came of it. The
 * outcome is a selected volume and an open dialog, or a text file on disk. The export tests
 * register SaveTo as the file dialog service, so a save needs no user, and cleanup takes it out
 * again. Exported texts are compared with golden files or with the text just typed.
 */
#include "test_catalog_menus.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "core/helper/volume_helper.h"
#include "core/utils/task_utils.h"
#include "dialogs/move_chapter_dialog/add_chapter_dialog.h"
#include "dialogs/move_chapter_dialog/add_chapter_dialog_logic.h"
#include "dialogs/move_chapter_dialog/volume_choice.h"
#include "pages/book_fixture.h"
#include "pages/catalog_view/article_context_menu.h"
#include "pages/catalog_view/catalog_context_menu.h"
#include "pages/catalog_view/volume_context_menu.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"

namespace {

// Answers the save dialog with a path inside the test's folder.
class SaveTo final : public FileDialogService
{
public:
    // Must be set before an export entry is tapped, since savePath builds its answer from it.
    QString folder;
    // Names offered by the exports in call order; its size tells a test that savePath has run.
    QStringList suggested;

    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openImage(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> savePath(QString name, QString, QString) override
    {
        suggested << name;
        co_return QDir(folder).filePath(name);
    }
};

// A danger entry gets a trailing "!", so 删除章节 is listed as "删除章节!". One list comparison then
// covers wording, order and the danger flag.
QStringList titlesOf(const QList<OvPopupItem> &items)
{
    QStringList titles;
    for (const OvPopupItem &item : items)
        titles << item.title + (item.isDanger ? QStringLiteral("!") : QString());
    return titles;
}

// Returns a reference into the list, so the list must live until the call on the entry is made. A
// temporary list does when onTap is called in the same expression. With no match there is nothing
// to refer to, so qFatal ends the run.
const OvPopupItem &entry(const QList<OvPopupItem> &items, const QString &title)
{
    for (const OvPopupItem &item : items) {
        if (item.title == title)
            return item;
    }
    qFatal("no menu entry %s", qPrintable(title));
}

// A file that cannot be opened reads as empty, which compareWithGolden relies on to notice a
// missing golden file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Byte for byte against tests/data/catalog_view/<name>; the output stays under the build folder for a diff.
void compareWithGolden(const QByteArray &actual, const QString &name)
{
    const QString out = QDir(TestEnv::outputDir(QStringLiteral("catalog_view"))).filePath(name);
    QFile file(out);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(actual);
    // Closed before the checks, so the output is complete on disk even when one of them fails and
    // returns.
    file.close();
    const QByteArray expected = readAll(QDir(TestEnv::dataDir(QStringLiteral("catalog_view"))).filePath(name));
    // An empty golden file counts as missing too. A text expected to be empty therefore has to be
    // compared directly, as the export test does for the volume without chapters.
    QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("golden file missing: ") + name));
    // Printed before QCOMPARE, which leaves the function on a mismatch. Without quotes the line
    // can be pasted into a shell.
    if (actual != expected)
        qWarning().noquote() << "diff" << out << QDir(TestEnv::dataDir(QStringLiteral("catalog_view"))).filePath(name);
    QCOMPARE(actual, expected);
}

} // namespace

// Defaulted here because the unique_ptr members need the complete BookFixture and TestWindow
// types.
TestCatalogMenus::TestCatalogMenus() = default;
TestCatalogMenus::~TestCatalogMenus() = default;

void TestCatalogMenus::init()
{
    m_f = std::make_unique<BookFixture>();
    m_window = std::make_unique<TestWindow>(QSize(800, 600));
    // A blank page gives the navigator a base route, and the dialog opened by a tap becomes the
    // top one.
    m_window->navigator()->pushPage(new QWidget);
    TestWindow::settle();
}

void TestCatalogMenus::cleanup()
{
    PlatformServices::remove<FileDialogService>();
    // The window goes before the book, the reverse of init.
    m_window.reset();
    m_f.reset();
}

void TestCatalogMenus::entriesFollowTheRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("chapter") << "chapter"
                             << QStringList{
                                    "新建章节", "新建分卷", "重命名", "移至分卷", "导出章节", "详细信息", "删除章节!"};
    QTest::newRow("related note") << "note"
                                  << QStringList{"新建章节", "新建分卷", "重命名", "导出相关", "详细信息", "删除相关!"};
    QTest::newRow("volume") << "volume"
                            << QStringList{"新建章节", "新建分卷", "重命名", "导出分卷", "详细信息", "删除分卷!"};
    QTest::newRow("free area of the catalogue") << "catalogue" << QStringList{"新建章节", "新建分卷"};
    QTest::newRow("free area of the notes") << "notes" << QStringList{"新建相关"};
}

void TestCatalogMenus::entriesFollowTheRow()
{
    QFETCH(QString, row);
    QFETCH(QStringList, titles);
    const SmallBook &small = m_f->small;
    QPointer<BookLogic> book(m_f->logic.data());
    QList<OvPopupItem> items;
    // The two free areas share the last branch, and the comparison with "notes" makes the flag:
    // "catalogue" passes false, "notes" passes true.
    if (row == QLatin1String("chapter"))
        items = ArticleContextMenu::items(book, small.chapters[0]);
    else if (row == QLatin1String("note"))
        items = ArticleContextMenu::items(book, small.notes[0]);
    else if (row == QLatin1String("volume"))
        items = VolumeContextMenu::items(book, small.volumes[0]);
    else
        items = CatalogContextMenu::items(book, row == QLatin1String("notes"));
    QCOMPARE(titlesOf(items), titles);
    for (const OvPopupItem &item : items)
        QVERIFY(item.enabled);
}

void TestCatalogMenus::newChapterPreselectsTheRowsVolume_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("volume"); // -1 for none

    // The letter picks the menu and the digit the index: "c4" is chapters[4], "v0" is volumes[0].
    // "free" matches neither letter and gets the free area's menu.
    QTest::newRow("chapter outside every volume") << "c4" << -1;
    QTest::newRow("chapter of a volume") << "c2" << 1;
    QTest::newRow("volume row") << "v0" << 0;
    QTest::newRow("free area") << "free" << -1;
}

void TestCatalogMenus::newChapterPreselectsTheRowsVolume()
{
    QFETCH(QString, row);
    // The expected volume also decides the earlier choice set below: for 1 it is volumes[0], for 0
    // and -1 it is volumes[1]. It never equals the expected one, so a tap that leaves the
    // selection alone fails.
    QFETCH(int, volume);
    const SmallBook &small = m_f->small;
    QPointer<BookLogic> book(m_f->logic.data());
    // Something else was chosen before.
    book->selectVolumeId().set(small.volumes[volume == 1 ? 0 : 1].id);

    QList<OvPopupItem> items;
    if (row.startsWith(QLatin1Char('c')))
        items = ArticleContextMenu::items(book, small.chapters[row.mid(1).toInt()]);
    else if (row.startsWith(QLatin1Char('v')))
        items = VolumeContextMenu::items(book, small.volumes[row.mid(1).toInt()]);
    else
        items = CatalogContextMenu::items(book, false);
    entry(items, QStringLiteral("新建章节")).onTap();

    const QString expected = volume >= 0 ? small.volumes[volume].id : QString();
    // Checked with no event loop run after onTap, so the entry has to set the selection before it
    // returns.
    QCOMPARE(book->selectVolumeId().value(), expected);
    TestWindow::settle();
    auto *dialog = qobject_cast<AddChapterDialog *>(m_window->navigator()->topRoute()->content());
    QVERIFY(dialog);
    // The dialog may take over the selection a little later, so this check retries.
    QTRY_COMPARE(dialog->logic()->volumes()->selectedId(), expected);
}

void TestCatalogMenus::exportsWriteTheGoldenTexts()
{
    const SmallBook &small = m_f->small;
    auto dialogs = std::make_shared<SaveTo>();
    dialogs->folder = m_f->db->env().root();
    PlatformServices::put<FileDialogService>(dialogs);

    // A third chapter with several paragraphs, and a deleted one that the export leaves out.
    const QString text = QStringLiteral("　　第一段。\n\n　　第二段，带“引号”与 半角空格。\n");
    // This copy is taken before updateText, so the row is read back from the database before its
    // own export below.
    const Article third = m_f->addChapter(QStringLiteral("尾声之前"), small.volumes[0].id);
    await(ArticleHelper::updateText(third.id, text));
    const Article gone = m_f->addChapter(QStringLiteral("删掉的"), small.volumes[0].id);
    await(ArticleHelper::remove(gone, false));

    compareWithGolden(await(VolumeContextMenu::_generateVolumeText(small.volumes[0])).toUtf8(),
        QStringLiteral("exportVolumeText.txt"));
    entry(VolumeContextMenu::items(m_f->logic.data(), small.volumes[0]), QStringLiteral("导出分卷")).onTap();
    QTRY_COMPARE(dialogs->suggested.size(), 1);
    QTRY_VERIFY(QFile::exists(QDir(dialogs->folder).filePath(QStringLiteral("第一卷.txt"))));
    // The file can exist before its content is written, so the writing gets time to finish before
    // the read.
    BookFixture::settle();
    // The same golden file as for the generated text above, so saving must not change a byte. The
    // output file of the first comparison is overwritten.
    compareWithGolden(
        readAll(QDir(dialogs->folder).filePath(QStringLiteral("第一卷.txt"))), QStringLiteral("exportVolumeText.txt"));

    // A chapter exports its text alone, under its name.
    const Article stored = *BookFixture::stored<Article>(third.id);
    entry(ArticleContextMenu::items(m_f->logic.data(), stored), QStringLiteral("导出章节")).onTap();
    QTRY_VERIFY(QFile::exists(QDir(dialogs->folder).filePath(QStringLiteral("尾声之前.txt"))));
    BookFixture::settle();
    compareWithGolden(readAll(QDir(dialogs->folder).filePath(QStringLiteral("尾声之前.txt"))),
        QStringLiteral("exportChapterText.txt"));
    // One toast from the volume export and one from the chapter export.
    QCOMPARE(m_f->ui.log().count(QStringLiteral("toast:保存成功")), 2);

    // A volume without chapters exports nothing at all.
    const std::optional<Volume> empty = await(VolumeHelper::insert(QStringLiteral("空卷"), small.book.id, false));
    QCOMPARE(await(VolumeContextMenu::_generateVolumeText(*empty)), QString());
}

void TestCatalogMenus::exportsHoldTextStillBeingSaved()
{
    const SmallBook &small = m_f->small;
    auto dialogs = std::make_shared<SaveTo>();
    dialogs->folder = m_f->db->env().root();
    PlatformServices::put<FileDialogService>(dialogs);
    // Long enough that its word count is still running when the export reads.
    const Article chapter = small.chapters[0];
    // 8 characters repeated 100000 times make 800000.
    const QString typed = QStringLiteral("刚刚写下的一句。").repeated(100000);

    // Started but not awaited, so that the export on the next line meets a save still under way.
    // Awaiting it here would leave nothing to test.
    TaskUtils::fireAndForget(ArticleHelper::updateText(chapter.id, typed), QStringLiteral("save"));
    QVERIFY(await(VolumeContextMenu::_generateVolumeText(small.volumes[0])).contains(typed));

    // Differs from the first text, so the second check cannot pass on what the first save stored.
    const QString more = typed + QStringLiteral("再添一句。");
    TaskUtils::fireAndForget(ArticleHelper::updateText(chapter.id, more), QStringLiteral("save"));
    // The row the menu holds still has the old text.
    entry(ArticleContextMenu::items(m_f->logic.data(), chapter), QStringLiteral("导出章节")).onTap();
    const QString file = QDir(dialogs->folder).filePath(chapter.name + QStringLiteral(".txt"));
    QTRY_VERIFY(QFile::exists(file));
    BookFixture::settle();
    // Compared as a whole, where the volume check above asks for contains: a chapter's file holds
    // its text and nothing else.
    QCOMPARE(QString::fromUtf8(readAll(file)), more);
}

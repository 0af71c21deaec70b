// Scenes of the shelf in its three modes and of the group page, over a sample shelf stored in the gallery's
// throw-away database.

#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/database/app_db.h"
#include "core/database/article/article.h"
#include "core/database/sql_utils.h"
#include "core/database/volume/volume.h"
#include "core/helper/row_sql.h"
#include "core/utils/observable.h"
#include "core/utils/task_utils.h"
#include "gallery.h"
#include "pages/group_page/group_page.h"
#include "pages/home_page/classic_shelf.h"
#include "pages/home_page/grid_shelf.h"
#include "pages/home_page/home_page_logic.h"
#include "pages/home_page/list_shelf.h"
#include "pages/home_page/normal_book_cover.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// A cover picture drawn here with fixed colours.
QString coverPicture(const QString &name, QColor top, QColor bottom, const QString &title)
{
    // The name becomes part of the file name, river giving shelf_river.png, so two covers with the
    // same name would overwrite each other.
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                             .filePath(QStringLiteral("shelf_%1.png").arg(name));
    // The folder must exist first, because QImage::save does not create it.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(192, 256, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 256);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    // An alpha of 230 out of 255 lets a little of the gradient show through the letters.
    p.setPen(QColor(255, 255, 255, 230));
    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPixelSize(34);
    p.setFont(font);
    // The text is aligned to the top of a box that starts at 30, so titles of two and of three
    // lines begin at the same height.
    p.drawText(QRect(0, 30, 192, 200), Qt::AlignHCenter | Qt::AlignTop, title);
    p.end();
    image.save(path);
    return path;
}

// One book of the sample shelf and what is stored of it: its volumes and chapters, the words spread over them.
struct SampleBook
{
    Book book;
    // With no volumes, the chapters are stored with an empty volume id.
    int volumes = 0;
    // With no chapters, the chapter loop never runs, so nothing is divided by zero and no words
    // are stored.
    int chapters = 0;
    // This is the total for the book; storeSampleShelf splits it over the chapters.
    qint64 words = 0;
};

// The book's seq is not set here. It is given out when the shelf is stored, in the order of the
// list.
SampleBook sampleBook(const QString &id, const QString &name, const QString &author, const QString &flag,
    const QString &cover, const QString &groupId, int volumes, int chapters, qint64 words)
{
    SampleBook sample;
    sample.book.id = id;
    sample.book.name = name;
    sample.book.author = author;
    sample.book.flag = flag;
    sample.book.cover = cover;
    sample.book.groupId = groupId;
    sample.volumes = volumes;
    sample.chapters = chapters;
    sample.words = words;
    return sample;
}

struct SampleShelf
{
    // Groups are stored before books, and the order inside each list decides the seq values.
    QList<Group> groups;
    QList<SampleBook> books;
};

SampleShelf sampleShelf()
{
    // Each call draws the covers again and builds a fresh shelf. The ids are fixed, so a group
    // taken from one call still matches the row stored from another.
    const QString river
        = coverPicture(QStringLiteral("river"), QColor(0xFF3073C0), QColor(0xFF1BB28B), QStringLiteral("江\n上\n灯"));
    const QString snow
        = coverPicture(QStringLiteral("snow"), QColor(0xFF8E6FB5), QColor(0xFFE8A0B4), QStringLiteral("雪\n夜"));
    const QString hill
        = coverPicture(QStringLiteral("hill"), QColor(0xFFB5803A), QColor(0xFF5B3A1E), QStringLiteral("远\n山"));
    SampleShelf shelf;
    Group longs;
    longs.id = QStringLiteral("g1");
    longs.name = QStringLiteral("长篇连载");
    Group drafts;
    drafts.id = QStringLiteral("g2");
    drafts.name = QStringLiteral("草稿箱");
    shelf.groups = {longs, drafts};
    // One empty string serves for both a missing cover and a missing group.
    const QString none;
    // The first three books belong to g1 and the others to no group. No book may be put in g2,
    // because the empty group page relies on it.
    shelf.books = {
        sampleBook(QStringLiteral("g1b1"), QStringLiteral("长河"), QStringLiteral("林舟"), QStringLiteral("连载中"),
            river, longs.id, 4, 60, 210000),
        sampleBook(QStringLiteral("g1b2"), QStringLiteral("渡口"), QStringLiteral("林舟"), QString(), none, longs.id, 2,
            20, 80000),
        sampleBook(QStringLiteral("g1b3"), QStringLiteral("雪中行"), QStringLiteral("青禾"), QStringLiteral("完结"),
            snow, longs.id, 1, 18, 66000),
        sampleBook(QStringLiteral("b1"), QStringLiteral("江上灯火"), QStringLiteral("林舟"), QStringLiteral("连载中"),
            river, none, 3, 42, 128000),
        sampleBook(QStringLiteral("b2"), QStringLiteral("一本名字很长很长的小说会在第二行末尾省略"),
            QStringLiteral("白鹭"), QStringLiteral("完结"), none, none, 1, 3, 5600),
        sampleBook(
            QStringLiteral("b3"), QStringLiteral("雪夜"), QStringLiteral("青禾"), QString(), snow, none, 0, 0, 0),
        sampleBook(QStringLiteral("b4"), QStringLiteral("远山"), QStringLiteral("石川"), QStringLiteral("大纲"), hill,
            none, 2, 12, 90210),
        sampleBook(QStringLiteral("b5"), QStringLiteral("无题"), QStringLiteral("佚名"), QStringLiteral("短篇"), none,
            none, 0, 1, 300),
    };
    return shelf;
}

// Stores the sample shelf in the gallery's throw-away database, in one job queued before any view reads it.
void storeSampleShelf()
{
    // Several scenes ask for the sample, but its ids are fixed, so the rows are queued for storing
    // just once per run.
    static bool stored = false;
    if (stored)
        return;
    stored = true;
    // The shelf is built here and moved into the job, which therefore depends on nothing local to
    // this function.
    TaskUtils::fireAndForget(AppDb::run([shelf = sampleShelf()](QSqlDatabase &db) {
        SqlUtils::inTransaction(db, [&] {
            // One counter runs through all the rows. The groups get 1 and 2, the first book 3, its
            // four volumes 4 to 7, its sixty chapters 8 to 67, and the next book 68.
            qint64 seq = 0;
            // The captured shelf is const inside the lambda, so each group is copied before its
            // seq is set; the books below are copied for the same reason.
            for (Group group : shelf.groups) {
                group.seq = ++seq;
                RowSql::insert(db, group);
            }
            for (const SampleBook &sample : shelf.books) {
                Book book = sample.book;
                book.seq = ++seq;
                RowSql::insert(db, book);
                QStringList volumeIds;
                for (int v = 0; v < sample.volumes; ++v) {
                    Volume volume;
                    // Ids count from 0 and names from 1: the first volume of b1 is b1v0, named
                    // 第1卷. The book id in front keeps ids of different books apart.
                    volume.id = book.id + QStringLiteral("v%1").arg(v);
                    volume.name = QStringLiteral("第%1卷").arg(v + 1);
                    volume.bookId = book.id;
                    volume.seq = ++seq;
                    RowSql::insert(db, volume);
                    volumeIds << volume.id;
                }
                for (int c = 0; c < sample.chapters; ++c) {
                    Article chapter;
                    chapter.id = book.id + QStringLiteral("c%1").arg(c);
                    chapter.name = QStringLiteral("第%1章").arg(c + 1);
                    chapter.type = ArticleType::chapter;
                    chapter.bookId = book.id;
                    // Chapters are dealt to the volumes in turn: with four volumes, chapters 0, 4
                    // and 8 go to the first. The check for an empty list also avoids a remainder
                    // by zero.
                    chapter.volumeId = volumeIds.isEmpty() ? QString() : volumeIds.at(c % volumeIds.size());
                    chapter.seq = ++seq;
                    // The last chapter takes the remainder, so the sum is exact. For 90210 words
                    // in 12 chapters, eleven get 7517 and the last 7523.
                    const qint64 words = sample.words / sample.chapters
                        + (c == sample.chapters - 1 ? sample.words % sample.chapters : 0);
                    chapter.wordsNumText = words;
                    chapter.wordsNumAll = words;
                    RowSql::insert(db, chapter);
                }
            }
        });
    }),
        QStringLiteral("gallery sample shelf"));
}

// A page of the page colour holding the view.
QWidget *shelfPage(QWidget *view)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    // The palette is changed in a copy and set back; the automatic fill then paints the page in
    // this window colour.
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, OvThemeUtils::appTheme().value().pageF7);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return page;
}

// The shelf's own logic over the stored sample: the groups with their covers and counts, then the books.
ObservableList<ShelfItem> *sampleList(GalleryFrame &frame)
{
    // Storing is queued before the logic is created, so the job is ahead of whatever the logic
    // goes on to read.
    storeSampleShelf();
    // The returned list is a member of the logic, so it is valid only while that object lives.
    // Each call makes a new logic.
    return &(new HomePageLogic(frame.window))->items();
}

// Puts the pointer over the first book cover inside the view once the shelf is shown, so its counts show.
void hoverFirstBook(QWidget *root, ObservableList<ShelfItem> *items)
{
    // Slots run in the order they were connected, so with the view built first, this runs after
    // any slot the view connected to the same signal. It reacts to the first change alone; if no
    // cover exists then, no event is sent.
    QObject::connect(
        items, &ObservableBase::changed, root,
        [root] {
            for (NormalBookCover *cover : root->findChildren<NormalBookCover *>()) {
                QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), cover->mapToGlobal(QPointF(10, 10)));
                // sendEvent delivers before it returns, so the event can live on the stack.
                QCoreApplication::sendEvent(cover, &enter);
                return;
            }
        },
        Qt::SingleShotConnection);
}

// Ends the pop-up's fade at once, so the picture shows the page as it stays.
void finishFades(QWidget *window)
{
    // This reaches every property animation below the window, not just those of the pop-up.
    // Setting the time to the full duration applies the end value.
    for (QPropertyAnimation *animation : window->findChildren<QPropertyAnimation *>())
        animation->setCurrentTime(animation->duration());
}

} // namespace

GALLERY_SCENE(shelf_grid, 960, 640)
{
    ObservableList<ShelfItem> *items = sampleList(frame);
    auto *grid = new GridShelf(items, 1);
    frame.navigator->pushPage(shelfPage(grid));
    // This follows the building of the grid, which hoverFirstBook needs for its order of slots.
    hoverFirstBook(grid, items);
}

GALLERY_SCENE(shelf_list, 720, 640)
{
    frame.navigator->pushPage(shelfPage(new ListShelf(sampleList(frame))));
}

GALLERY_SCENE(shelf_classic, 960, 640)
{
    frame.navigator->pushPage(shelfPage(new ClassicShelf(sampleList(frame))));
}

namespace {

// The group page over the shelf; it reads the group and its books itself.
void showGroupPage(GalleryFrame &frame, const Group &group)
{
    // The shelf is pushed first so that it lies under the group page, and sampleList also makes
    // sure that the sample is stored.
    frame.navigator->pushPage(shelfPage(new GridShelf(sampleList(frame), 1)));
    auto *page = new GroupPage(new Observable<Group>(group));
    TaskUtils::fireAndForget(page->show(), QStringLiteral("gallery group page"));
    // Only animations that already exist are found, so this comes after show has been started.
    finishFades(frame.window);
}

} // namespace

GALLERY_SCENE(group_page, 960, 720)
{
    // Group 0 is g1, which holds three books.
    showGroupPage(frame, sampleShelf().groups.at(0));
}

GALLERY_SCENE(group_page_empty, 960, 720)
{
    // Group 1 is g2, to which no sample book belongs, so the page shows its empty state.
    showGroupPage(frame, sampleShelf().groups.at(1));
}

// Scenes of the shelf in its three modes and of the group page. The rows are made here, without a database.

#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/utils/observable.h"
#include "core/utils/task_utils.h"
#include "gallery.h"
#include "pages/group_page/group_page.h"
#include "pages/home_page/classic_shelf.h"
#include "pages/home_page/grid_shelf.h"
#include "pages/home_page/list_shelf.h"
#include "pages/home_page/normal_book_cover.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// A cover picture drawn here with fixed colours.
QString coverPicture(const QString &name, QColor top, QColor bottom, const QString &title)
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                             .filePath(QStringLiteral("shelf_%1.png").arg(name));
    QDir().mkpath(QFileInfo(path).path());
    QImage image(192, 256, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 256);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    p.setPen(QColor(255, 255, 255, 230));
    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPixelSize(34);
    p.setFont(font);
    p.drawText(QRect(0, 30, 192, 200), Qt::AlignHCenter | Qt::AlignTop, title);
    p.end();
    image.save(path);
    return path;
}

Book book(const QString &id, const QString &name, const QString &author, const QString &flag, const QString &cover,
    qint64 words)
{
    Book b;
    b.id = id;
    b.name = name;
    b.author = author;
    b.flag = flag;
    b.cover = cover;
    b.volumeCount = 3;
    b.chapterCount = 42;
    b.wordsCount = words;
    return b;
}

QList<ShelfItem> sampleShelf()
{
    const QString river
        = coverPicture(QStringLiteral("river"), QColor(0xFF3073C0), QColor(0xFF1BB28B), QStringLiteral("江\n上\n灯"));
    const QString snow
        = coverPicture(QStringLiteral("snow"), QColor(0xFF8E6FB5), QColor(0xFFE8A0B4), QStringLiteral("雪\n夜"));
    const QString hill
        = coverPicture(QStringLiteral("hill"), QColor(0xFFB5803A), QColor(0xFF5B3A1E), QStringLiteral("远\n山"));
    Group longs;
    longs.id = QStringLiteral("g1");
    longs.name = QStringLiteral("长篇连载");
    longs.covers = {river, QString(), snow};
    longs.bookCount = 3;
    longs.wordsCount = 356000;
    Group drafts;
    drafts.id = QStringLiteral("g2");
    drafts.name = QStringLiteral("草稿箱");
    return {ShelfItem(longs), ShelfItem(drafts),
        ShelfItem(book(QStringLiteral("b1"), QStringLiteral("江上灯火"), QStringLiteral("林舟"),
            QStringLiteral("连载中"), river, 128000)),
        ShelfItem(book(QStringLiteral("b2"), QStringLiteral("一本名字很长很长的小说会在第二行末尾省略"),
            QStringLiteral("白鹭"), QStringLiteral("完结"), QString(), 5600)),
        ShelfItem(book(QStringLiteral("b3"), QStringLiteral("雪夜"), QStringLiteral("青禾"), QString(), snow, 0)),
        ShelfItem(book(
            QStringLiteral("b4"), QStringLiteral("远山"), QStringLiteral("石川"), QStringLiteral("大纲"), hill, 90210)),
        ShelfItem(book(QStringLiteral("b5"), QStringLiteral("无题"), QStringLiteral("佚名"), QStringLiteral("短篇"),
            QString(), 300))};
}

// A page of the page colour holding the view.
QWidget *shelfPage(QWidget *view)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, OvThemeUtils::appTheme().value().pageF7);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return page;
}

ObservableList<ShelfItem> *sampleList(GalleryFrame &frame)
{
    auto *items = new ObservableList<ShelfItem>(frame.window);
    items->assign(sampleShelf());
    return items;
}

// Puts the pointer over the first book cover inside the view, so its counts show.
void hoverFirstBook(QWidget *root)
{
    for (NormalBookCover *cover : root->findChildren<NormalBookCover *>()) {
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), cover->mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(cover, &enter);
        return;
    }
}

// Ends the pop-up's fade at once, so the picture shows the page as it stays.
void finishFades(QWidget *window)
{
    for (QPropertyAnimation *animation : window->findChildren<QPropertyAnimation *>())
        animation->setCurrentTime(animation->duration());
}

} // namespace

GALLERY_SCENE(shelf_grid, 960, 640)
{
    auto *grid = new GridShelf(sampleList(frame), 1);
    frame.navigator->pushPage(shelfPage(grid));
    hoverFirstBook(grid);
}

GALLERY_SCENE(shelf_list, 720, 640)
{
    frame.navigator->pushPage(shelfPage(new ListShelf(sampleList(frame))));
}

GALLERY_SCENE(shelf_classic, 960, 640)
{
    frame.navigator->pushPage(shelfPage(new ClassicShelf(sampleList(frame))));
}

GALLERY_SCENE(group_page, 960, 720)
{
    frame.navigator->pushPage(shelfPage(new GridShelf(sampleList(frame), 1)));
    const QList<ShelfItem> shelf = sampleShelf();
    Group group = std::get<Group>(shelf.at(0));
    auto *page = new GroupPage(new Observable<Group>(group));
    page->books().assign({std::get<Book>(shelf.at(2)), std::get<Book>(shelf.at(3)), std::get<Book>(shelf.at(4))});
    TaskUtils::fireAndForget(page->show(), QStringLiteral("gallery group page"));
    finishFades(frame.window);
}

GALLERY_SCENE(group_page_empty, 960, 720)
{
    frame.navigator->pushPage(shelfPage(new GridShelf(sampleList(frame), 1)));
    Group group = std::get<Group>(sampleShelf().at(1));
    auto *page = new GroupPage(new Observable<Group>(group));
    TaskUtils::fireAndForget(page->show(), QStringLiteral("gallery group page"));
    finishFades(frame.window);
}

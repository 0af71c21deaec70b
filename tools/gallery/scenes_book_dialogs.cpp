// Scenes of the shelf's book dialogs, the export dialog, the share dialog and the action sheets.

#include <QAbstractAnimation>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/database/book/book.h"
#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "dialogs/book_dialog/export_or_share_book_dialog.h"
#include "dialogs/bottom_dialog/book_bottom_dialog.h"
#include "gallery.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_share/ov_share_dialog.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// The shelf's page colour with a row of plain book shapes, for the barrier to lie over.
QWidget *shelfPage()
{
    // The colours are copied once while the page is built and nothing here listens for a theme
    // change, so a page keeps the look it was made with.
    const OvBaseTheme c = OvThemeUtils::appTheme().value();
    auto *page = new QWidget;
    // A plain child QWidget does not paint its palette's Window colour by itself; without this
    // flag the colour set below would not show.
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, c.pageF7);
    page->setPalette(p);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 28);
    auto *title = new QLabel(QStringLiteral("书架"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(OvFontUtils::scaled(20, 600));
    QPalette lp = title->palette();
    lp.setColor(QPalette::WindowText, c.text33);
    title->setPalette(lp);
    layout->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(24);
    const QList<QColor> spines{QColor(0xFF5B8DB8), QColor(0xFFC9885A), QColor(0xFF6FA37A), QColor(0xFF9C7BB5)};
    for (const QColor &spine : spines) {
        auto *book = new QLabel;
        book->setFixedSize(90, 120);
        // name() gives the form "#rrggbb" without alpha, so the first spine ends up as
        // "background: #5b8db8".
        book->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(spine.name()));
        row->addWidget(book);
    }
    // The four books and three gaps take 4 * 90 + 3 * 24 = 432 pixels; the stretch takes the
    // remaining width, which keeps them together at the left.
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

// A cover drawn here with fixed values: a coloured board with a title block.
QString drawnCover()
{
    // The name is fixed, so a later run writes over the same file instead of adding another one to
    // the temp folder.
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("gallery_cover.png"));
    QImage image(360, 480, QImage::Format_RGB32);
    image.fill(QColor(0xFF2F5D62));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 0, 26, 480), QColor(0xFF234A4E));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFDFEEEA));
    painter.drawRoundedRect(QRectF(70, 90, 230, 150), 8, 8);
    painter.setBrush(QColor(0xFFA7C4BC));
    painter.drawEllipse(QPointF(185, 360), 60, 60);
    // The shapes above were filled with no outline, but drawText draws with the pen, so a pen has
    // to be set again before the title. The text gets the block's own rectangle, which centres it
    // there.
    painter.setPen(QColor(0xFF2F5D62));
    painter.setFont(OvFontUtils::px(56, 700));
    painter.drawText(QRectF(70, 90, 230, 150), Qt::AlignCenter, QStringLiteral("江上"));
    // Drawing is finished before the image is written out.
    painter.end();
    image.save(path);
    return path;
}

// Returns a fresh value on each call, so a scene can change its copy freely. No cover is set here;
// the edit scene adds one itself.
Book sampleBook()
{
    Book book;
    book.id = QStringLiteral("0f3c2a9b8d7e4f6a1b2c3d4e5f60718a");
    book.name = QStringLiteral("江上");
    book.author = QStringLiteral("江上客");
    book.flag = QStringLiteral("长篇");
    return book;
}

// A QCoro task can be moved but not copied, hence the parameter by value and the move. The scene
// does not wait for the dialog's result.
void open(QCoro::Task<> task)
{
    TaskUtils::fireAndForget(std::move(task), QStringLiteral("gallery dialog"));
}

} // namespace

GALLERY_SCENE(book_dialog_new, 900, 600)
{
    frame.navigator->pushPage(shelfPage());
    open(AddOrEditBookDialog::show());
}

GALLERY_SCENE(book_dialog_edit, 900, 600)
{
    frame.navigator->pushPage(shelfPage());
    Book book = sampleBook();
    // Changes just this scene's copy of the book. The image has to be on disk before show() gets
    // its path.
    book.cover = drawnCover();
    open(AddOrEditBookDialog::show(book));
}

GALLERY_SCENE(export_dialog, 900, 600)
{
    frame.navigator->pushPage(shelfPage());
    open(ExportOrShareBookDialog::show(sampleBook(), false));
}

GALLERY_SCENE(share_dialog, 900, 600)
{
    // The page goes in first so that the dialog has something to lie over.
    frame.navigator->pushPage(shelfPage());
    open(OvShareDialog::show(
        {QStringLiteral("/tmp/com.zqp.plumeonotes/江上 - 江上客.txt")}, QStringLiteral("分享 - 江上 - 江上客.txt")));
}

GALLERY_SCENE(book_sheet, 900, 600)
{
    frame.navigator->pushPage(shelfPage());
    TaskUtils::fireAndForget((new BookBottomDialog(sampleBook()))->show(), QStringLiteral("gallery sheet"));
    // Has to follow show(): before that call there would be no sheet animation to finish.
    Gallery::finishAnimations(frame.window);
}

// Scenes of the sort page and the shelf settings sheet.

#include <QAbstractAnimation>
#include <QVBoxLayout>

#include "dialogs/bottom_dialog/shelf_setting_dialog.h"
#include "gallery.h"
#include "pages/sort_page/sort_page.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// Fills in just the id and the name; the other fields keep the defaults of Book. The sort scene
// passes the results straight into its list, where each one is converted to a SortItem.
Book book(const QString &id, const QString &name)
{
    Book row;
    row.id = id;
    row.name = name;
    return row;
}

} // namespace

GALLERY_SCENE(sort_page, 420, 560)
{
    const QList<SortItem> items{
        book(QStringLiteral("1"), QStringLiteral("江上夜航")),
        book(QStringLiteral("2"), QStringLiteral("雾中城")),
        book(QStringLiteral("3"), QStringLiteral("一个很长很长的书名，长到一行放不下也不会折到第二行去")),
        book(QStringLiteral("4"), QStringLiteral("北风")),
        book(QStringLiteral("5"), QStringLiteral("旧港")),
    };
    // The co_return makes the lambda a coroutine; it finishes at once and drops the list it is
    // handed, so nothing is stored.
    frame.navigator->pushPage(new SortPage([](QList<SortItem>) -> QCoro::Task<> { co_return; }, items));
}

GALLERY_SCENE(shelf_setting, 420, 420)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, OvThemeUtils::appTheme().value().pageF7);
    page->setPalette(palette);
    // Pushed before the dialog is shown, so the sheet has a page under it.
    frame.navigator->pushPage(page);
    ShelfSettingDialog::show();
    Gallery::finishAnimations(frame.window);
}

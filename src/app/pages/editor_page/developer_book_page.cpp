/*
 * Opens a book's catalogue as a page of its own. The constructor registers the book's logic before
 * the first build, and the build reads the title and the catalogue from it.
 */
#include "pages/editor_page/developer_book_page.h"

#include <QVBoxLayout>

#include "core/logic/logic_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/catalog_view/catalog_view.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_title_bar/ov_title_bar.h"
#include "widgets/ov_view/ov_obx.h"

DeveloperBookPage::DeveloperBookPage(const Book &book, QWidget *parent)
    : OvStatefulView(parent)
{
    setObjectName(QStringLiteral("developerBookPage"));
    // Passing the page as second argument ties the logic to it; the member is only a guarded
    // pointer.
    m_bookLogic = LogicUtils::putByType(new BookLogic(book), this);
}

OvRoute *DeveloperBookPage::start(const Book &book)
{
    OvNavigator *navigator = App::navigatorKey()->currentState();
    if (!navigator)
        return nullptr;
    return navigator->pushPage(new DeveloperBookPage(book));
}

QWidget *DeveloperBookPage::onBuild()
{
    const QPointer<BookLogic> logic = m_bookLogic;
    // The title watches the book by itself, so a new name redraws the title bar without building
    // the catalogue again.
    auto *title = new OvObx(
        [logic](OvObx &obx) -> QWidget * { return new OvTitleBar(logic ? obx.watch(logic->book()).name : QString()); });
    // Without the logic an empty widget stands in, since the page needs a body.
    auto *body
        = m_bookLogic ? static_cast<QWidget *>(new CatalogView(m_bookLogic->bookCatalogLogic(), false)) : new QWidget;
    return new OvPage(body, {.header = title});
}

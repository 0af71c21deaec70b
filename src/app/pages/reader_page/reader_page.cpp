/*
 * Opens the reading screen and puts it together. The static start checks that the article can be
 * read in the open book, pushes the screen onto the navigator and waits for its route to close.
 * Building the view stacks the pager and the function panel in one grid cell, both working on the
 * logic that the constructor registered. Either can ask to close, which goes back in the navigator
 * and so lets start finish.
 */
#include "pages/reader_page/reader_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QVBoxLayout>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_utils.h"
#include "core/ui/ui_bridge.h"
#include "pages/book_page/book_logic.h"
#include "pages/reader_page/reader_function_view.h"
#include "pages/reader_page/reader_logic.h"
#include "pages/reader_page/reader_pager.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_theme/ov_theme_scope.h"

ReaderPage::ReaderPage(Article article, QWidget *parent)
    : OvStatelessView(parent)
    , m_logic(LogicUtils::putByType(new ReaderLogic(std::move(article)), this))
{
    setObjectName(QStringLiteral("readerPage"));
}

QCoro::Task<> ReaderPage::start(Article article)
{
    if (!LogicUtils::find<BookLogic>()) {
        UiBridge::toast(QString::fromUtf8(noBook));
        co_return;
    }
    const std::optional<Article> current = co_await ArticleHelper::queryById(article.id);
    if (!current || current->isDeleted()) {
        UiBridge::toast(QString::fromUtf8(articleMissing));
        co_return;
    }
    const std::optional<Book> book = co_await BookHelper::queryById(current->bookId);
    if (!book || book->isDeleted()) {
        UiBridge::toast(QString::fromUtf8(articleMissing));
        co_return;
    }
    OvNavigator *navigator = DialogUtils::navigator();
    // Looked up again, because the book may have been closed during the two queries.
    const BookLogic *open = LogicUtils::find<BookLogic>();
    if (!navigator || !open)
        co_return;
    // The reading order comes from the open book's catalogue, where an article of another book has
    // no place.
    if (open->bookId() != current->bookId) {
        UiBridge::toast(QString::fromUtf8(articleMissing));
        co_return;
    }
    // No on-screen keyboard waits to be put away on the desktop: the focus just leaves the editor.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    auto *scope = new OvThemeScope(OvDarkTheme());
    scope->setObjectName(QStringLiteral("readerScope"));
    auto *layout = new QVBoxLayout(scope);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new ReaderPage(*current);
    layout->addWidget(page);
    // The scope is pushed, not the page, so the dark colours apply to all that lies inside it.
    QPointer<OvRoute> route = navigator->pushPage(scope);
    // onBuild makes the pager, so the build is forced before the focus is given; without the focus
    // the page keys would not reach the pager.
    page->ensureBuilt();
    if (page->pager())
        page->pager()->setFocus();
    co_await DialogUtils::closed(route);
}

ReaderLogic *ReaderPage::logic() const
{
    return m_logic;
}

ReaderPager *ReaderPage::pager() const
{
    return m_pager;
}

ReaderFunctionView *ReaderPage::functionView() const
{
    return m_functionView;
}

void ReaderPage::close()
{
    OvNavigator::back(this);
}

QWidget *ReaderPage::onBuild()
{
    if (!m_logic)
        return nullptr;
    auto *stack = new QWidget;
    auto *grid = new QGridLayout(stack);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pager = new ReaderPager(m_logic);
    grid->addWidget(m_pager, 0, 0);
    m_functionView = new ReaderFunctionView(m_logic);
    grid->addWidget(m_functionView, 0, 0);
    m_functionView->raise();
    // The captures are QPointer copies, which turn null when the panel or the logic is destroyed.
    const auto showPanel = [panel = m_functionView, logic = m_logic] {
        if (panel && logic)
            panel->setVisible(logic->isShowFunction().value());
    };
    // The signal tells only of later changes, so the first state is applied by hand.
    showPanel();
    connect(&m_logic->isShowFunction(), &ObservableBase::changed, m_functionView, showPanel);
    connect(m_pager, &ReaderPager::closeRequested, this, &ReaderPage::close);
    connect(m_functionView, &ReaderFunctionView::closeRequested, this, &ReaderPage::close);
    OvPage::Options options;
    options.sysBarController = &m_logic->sysBarController();
    options.fitNavBar = true;
    return new OvPage(stack, options);
}

#include "pages/reader_page/reader_page.h"

#include <QPointer>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_utils.h"
#include "core/ui/ui_bridge.h"
#include "pages/book_page/book_logic.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text/ov_text.h"

ReaderPage::ReaderPage(Article article, QWidget *parent)
    : OvStatelessView(parent)
    , m_article(std::move(article))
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
    if (!navigator || !LogicUtils::find<BookLogic>())
        co_return;
    QPointer<OvRoute> route = navigator->pushPage(new ReaderPage(*current));
    co_await DialogUtils::closed(route);
}

QWidget *ReaderPage::onBuild()
{
    // Until the screen is complete: a line that closes it when tapped.
    OvTextOptions options;
    options.alignment = Qt::AlignCenter;
    QPointer<QWidget> self(this);
    options.onTap = [self] {
        if (self)
            OvNavigator::back(self);
    };
    return new OvText(m_article.name, options);
}

#include "pages/share_image_page/share_image_page.h"

#include <QPointer>

#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text/ov_text.h"

ShareImagePage::ShareImagePage(std::optional<Book> book, Article article, QWidget *parent)
    : OvStatefulView(parent)
    , m_book(std::move(book))
    , m_article(std::move(article))
{
    setObjectName(QStringLiteral("shareImagePage"));
}

void ShareImagePage::start(std::optional<Book> book, Article article)
{
    if (OvNavigator *navigator = DialogUtils::navigator())
        navigator->pushPage(new ShareImagePage(std::move(book), std::move(article)));
}

QWidget *ShareImagePage::onBuild()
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

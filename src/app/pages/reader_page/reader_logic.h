#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSizeF>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "core/database/article/simple_article.h"
#include "core/logic/logic_base.h"
#include "core/utils/observable.h"
#include "core/utils/reload_order.h"
#include "pages/reader_page/reader_page_bean.h"
#include "widgets/ov_page/sys_bar_controller.h"
#include "widgets/ov_text/ov_text_style.h"

class BookLogic;
class ReaderPageController;

// The logic of one reading screen: the open book's articles in reading order, cut into pages that fill the
// window, of which the pager holds a window of three articles (the one being read and its two neighbours) that
// follows the reader; the text style of the reading settings; the function panel's flags. Registered by type by
// the reading screen, so that the reading catalogue finds it; needs the open book's registered BookLogic. GUI
// thread.
class ReaderLogic final : public LogicBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReaderLogic)

public:
    static constexpr qreal horizontalMargin = 20;
    static constexpr qreal headerHeight = 30;
    static constexpr qreal footerHeight = 30;
    // The free room under the footer.
    static constexpr qreal bottomSpace = 8;
    // How long the panel waits after leaving full screen before it shows.
    static constexpr int showFunctionDelayMs = 30;
    static constexpr quint32 nightFontColor = 0xFFAAAAAA;

    explicit ReaderLogic(Article article, QObject *parent = nullptr);
    ~ReaderLogic() override;

    BookLogic *bookLogic() const;
    const Article &article() const { return m_article; }
    ReaderPageController *pageController() const { return m_pageController; }
    // The pager's position, followed from the page controller.
    Observable<double> &page() { return m_page; }
    Observable<bool> &isShowFunction() { return m_isShowFunction; }
    Observable<bool> &isShowSetting() { return m_isShowSetting; }
    // The window of pages: the previous article's, the current one's and the next one's, in that order.
    ObservableList<ReaderPageRef> &pageBeans() { return m_pageBeans; }
    SysBarController &sysBarController() { return m_sysBarController; }

    // The reading order: every chapter of every volume in catalogue order (collapsed volumes too), then the
    // chapters outside every volume, then the related notes.
    QList<SimpleArticle> getAllArticles() const;

    // Rebuilds the window around the article (only its id is used; the text is read again) and shows its first
    // page. With reuse, pages of the window that belong to an article are kept instead of cut again. Completes
    // when the window is replaced; a newer rebuild that was shown first wins.
    QCoro::Task<> openArticle(Article article, bool reuse);
    // The pages of one article: none when it is gone; with reuse the window's own pages of it when it has any.
    // New pages are cut on the worker pool.
    QCoro::Task<QList<ReaderPageRef>> loadArticle(QString articleId, bool reuse);
    // On the window's first or last page: re-centres the window on that page's article without moving the view.
    QCoro::Task<> checkPageChange(int page);
    // Cuts the article being read again with the present box and style and shows its first page (not awaited).
    void reOpenArticle();
    // The article of the page at the pager's position, when the window holds that page.
    std::optional<Article> curArticle() const;

    // The style of the page text, from the reading settings and the editor's font.
    OvTextStyle textStyle() const;
    // The line height as a factor of the font size: readerRowSpacing / 25 + 1.
    qreal lineHeight() const;
    // readerFontSize as stored, without the interface scale.
    qreal fontSize() const;
    QColor getFontColor() const;
    // The box the page text fills in a window of the size, and the height of the title above a first page.
    QSizeF pageBox(QSizeF windowSize) const;
    qreal titleReserve() const { return fontSize() * 5; }

    void showFunctionView();
    void closeFunctionView();
    void openReaderCatalogDialog();

protected:
    void onInit() override;
    void onClose() override;

private:
    void loadData();
    void onPositionChanged(double position);
    // The index of the page object in the window, or -1.
    int indexOf(const ReaderPageRef &page) const;
    QList<ReaderPageRef> windowPagesOf(const QString &articleId) const;

    QPointer<BookLogic> m_bookLogic;
    Article m_article;
    ReaderPageController *m_pageController = nullptr;
    Observable<double> m_page{0};
    Observable<bool> m_isShowFunction{false};
    Observable<bool> m_isShowSetting{false};
    ObservableList<ReaderPageRef> m_pageBeans;
    QMetaObject::Connection m_orientationSubscription;
    SysBarController m_sysBarController;
    ReloadOrder m_windowOrder;
};

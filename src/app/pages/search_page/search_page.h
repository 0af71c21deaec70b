#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "core/database/book/book.h"
#include "pages/search_page/search_page_logic.h"
#include "pages/search_page/search_result.h"
#include "widgets/ov_view/ov_stateless_view.h"

class OvTextEditingController;
class SearchPageLogic;

// The search dialog, 700 wide: a search field in its header, the search history or the result below. Over every
// book it also lists books; limited to one book it lists that book's volumes, chapters and related notes only.
// One instance per opening; closing drops the result, the history stays.
class SearchPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPage)

public:
    static constexpr int dialogWidth = 700;
    static constexpr int bodyHeight = 500;
    static constexpr int maxKeyLength = SearchPageLogic::maxKeyLength;

    explicit SearchPage(std::optional<Book> book = std::nullopt, QWidget *parent = nullptr);

    // Opens the search over every book (the main window's "搜索"); returns at once.
    static SearchPage *start();
    // Opens the search limited to the book (the editing screen's title bar); returns at once.
    static SearchPage *startWithBook(const Book &book);

    SearchPageLogic *logic() const { return m_logic; }
    OvTextEditingController *controller() const { return m_controller; }

    // Submits the field as typed.
    QCoro::Task<> onTapSearch();
    void onTapHistoryItem(const QString &entry);

    // Taps on hits; over every book the dialog stays open beneath the editing screen.
    void openBook(const Book &book);
    QCoro::Task<> openVolume(VolumeSearchResult hit);
    QCoro::Task<> openArticle(ArticleSearchResult hit);

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildTitleBarDesktop();
    QWidget *buildHistoryPage();
    QWidget *buildResultPage(const SearchResult &result);
    QWidget *buildResultTitle(const QString &title, qsizetype count);
    QWidget *buildBookItem(const Book &book, const QString &key);
    QWidget *buildVolumeItem(const VolumeSearchResult &hit, const QString &key);
    QWidget *buildArticleItem(const ArticleSearchResult &hit, const QString &key);

    SearchPageLogic *m_logic;
    OvTextEditingController *m_controller;
};

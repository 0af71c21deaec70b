#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QString>

#include "core/database/article/article.h"
#include "widgets/ov_view/ov_stateless_view.h"

class BookLogic;

// The sheet behind the "more" icon of the phone editing screen: eighteen tools and settings in the groups
// "常用", "工具", "外观" and "设置", five to a row. The look entries open their sheet over this one; every other
// entry closes this sheet first. The chapter the entries act on is the current tab's, taken when the sheet is made.
class EditorMoreDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorMoreDialog)

public:
    struct Item
    {
        QString title;
        QString icon;
        std::function<void()> onTap;
    };

    static constexpr int sheetHeight = 500;
    static constexpr int columns = 5;
    static constexpr int cellHeight = 56;
    static constexpr const char *copied = "复制成功";

    explicit EditorMoreDialog(BookLogic *bookLogic, QWidget *parent = nullptr);

    // Shows the sheet with a transparent barrier and a shadow; returns at once.
    static void show(BookLogic *bookLogic);

    const std::optional<Article> &article() const { return m_article; }
    QWidget *buildItems(const QString &title, const QList<Item> &items);

protected:
    QWidget *onBuild() override;

private:
    // The entry's action after this sheet has closed; with needsChapter, only when a chapter was open.
    std::function<void()> closing(std::function<void(const Article &)> action);
    std::function<void()> closing(std::function<void()> action);

    QPointer<BookLogic> m_bookLogic;
    std::optional<Article> m_article;
};

#pragma once

#include <functional>

#include "widgets/ov_view/ov_stateless_view.h"

class OvRoute;

// "关于我们": the program's name and version, the release notes, the policy pages and the maker's contact
// channels. A full page.
class AboutPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutPage)

public:
    static constexpr const char *slogan = "安心写好每一个故事";
    static constexpr const char *officialAccount = "墨舟写作";
    static constexpr const char *weiboName = "墨舟写作App";
    static constexpr const char *weiboProfile = "https://weibo.com/plumeonotes";
    static constexpr const char *filingNumber = "浙ICP备2026012345号-3A";
    static constexpr const char *filingRegistry = "https://beian.miit.gov.cn/";

    explicit AboutPage(QWidget *parent = nullptr);

    // Pushes the page; null without a window.
    static OvRoute *start();

    // One row: the large title and, at its right, the text (as a link when isLink) with the arrow.
    static QWidget *buildItem(const QString &title, const QString &text, bool isLink, std::function<void()> onTap);

protected:
    QWidget *onBuild() override;
};

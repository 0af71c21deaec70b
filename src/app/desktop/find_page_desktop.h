#pragma once

#include <functional>

#include <QString>

#include "widgets/ov_view/ov_stateless_view.h"

// Page 1 of the main window, "发现": cards that open the word-count statistics, the name generator and the help
// page on the makers' website.
class FindPageDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindPageDesktop)

public:
    static constexpr int columns = 3;
    static constexpr int cardHeight = 110;
    static constexpr int gap = 30;

    explicit FindPageDesktop(QWidget *parent = nullptr);

    // The help page the third card opens.
    static QString helpAddress();

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildItem(
        const QString &title, const QString &subtitle, const QString &picture, std::function<void()> onTap);
};

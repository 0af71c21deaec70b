#pragma once

#include <functional>

#include <QList>
#include <QString>

class OvRoute;
class QWidget;

// What the small setting pages of the personal page share: the full page with its title bar and back button over a
// scrolling body, and the card of mutually exclusive choices with a round check mark on the chosen row.
class SettingPageFrame final
{
public:
    struct Choice
    {
        QString title;
        QString value;
    };

    // Pushes the page over the window; its route, or null without a window.
    static OvRoute *start(QWidget *page);
    // The page: title bar (coloured, with its bottom line) over the body, which scrolls.
    static QWidget *page(const QString &title, QWidget *body);
    // A card "模式选择" with one row per choice; the row of current is checked; a tap hands the row's value over.
    // Row i is named "<prefix><value>".
    static QWidget *choiceCard(const QList<Choice> &choices, const QString &current, const QString &prefix,
        std::function<void(const QString &)> onChoose);

private:
    SettingPageFrame() = delete;
};

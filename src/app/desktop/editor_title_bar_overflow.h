#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

struct OvPopupItem;

// The title bar's row of buttons, laid out from the left in the width the bar has. Where the window is too narrow
// for all of them, those that do not fit go, from the right, into a list behind a button at the row's end, so
// every command stays reachable at every width; a separator shows only between two shown buttons.
class EditorTitleBarOverflow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTitleBarOverflow)

public:
    // leftGap: the free room before the first button; top: where the buttons stand in the row.
    EditorTitleBarOverflow(int leftGap, int top, QWidget *parent = nullptr);

    // The width all buttons take side by side, without the list's button.
    int fullWidth() const;
    // The labels of the commands now in the list, in the bar's order; empty when all are shown.
    QStringList listedLabels() const;
    QWidget *listButton() const { return m_listButton; }

    // A button of the row, and what its entry in the list says and does.
    void addButton(QWidget *button, const QString &label, std::function<void()> onTap);
    void addSeparator(QWidget *separator);
    // The button that opens the list, built in the bar's style; it shows only while the list holds a command.
    void setListButton(QWidget *button);
    // Opens the list of the commands that do not fit under the list's button.
    void showList();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Piece
    {
        QWidget *widget = nullptr;
        bool separator = false;
        QString label;
        std::function<void()> onTap;
    };

    void place();
    int heightOfButtons() const;

    QList<Piece> m_pieces;
    QWidget *m_listButton = nullptr;
    int m_leftGap;
    int m_top;
};

#pragma once

#include <functional>

#include <QColor>
#include <QComboBox>

class OvBaseTheme;

// The kit's drop-down: a combo box whose open list is drawn in the application theme's colours, the same in every
// screen. The list lies on the card colour; the entry under the pointer is highlighted with a tint of the main
// colour, and the chosen entry is marked by a bar of the main colour at its left and a heavier text. Every text
// keeps the theme's text colour, so it stays readable in light and dark.
//
// The closed box comes in two looks: `boxed`, a thin light-grey border with corners of 4 and 30 high, and
// `plain`, the text and nothing around it; both show their arrow. The open list lies below the box, or above it,
// inside the window, and scrolls where it is long.
class OvDropDown final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDropDown)

public:
    enum class Look
    {
        Boxed,
        Plain
    };

    explicit OvDropDown(Look look, QWidget *parent = nullptr);

    // The text the closed box shows for an entry; none shows the entry's own text.
    std::function<QString(int)> closedText;

    // The colours of the open list: its ground, the ground of the entry under the pointer, the texts and the mark
    // of the chosen entry.
    struct ListColors
    {
        QColor ground;
        QColor hovered;
        QColor text;
        QColor mark;
    };
    static ListColors listColors(const OvBaseTheme &theme);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyLook();

    Look m_look;
};

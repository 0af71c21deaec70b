#pragma once

#include <functional>

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>

#include "widgets/ov_view/ov_stateless_view.h"

class BookLogic;

// The strip above an on-screen keyboard with the quick symbols or the book's phrases, a switch between the two
// rows and the way to the phrase settings. A tap puts the entry into the focused title or body field of the
// current tab, at the caret, as one undo step.
//
// Shown only while isShowQuickInputBar is on and an on-screen keyboard at least minKeyboardHeight high is up;
// otherwise it takes no room. Nothing in it takes the keyboard focus, so a tap leaves the focus in the field the
// writer was typing in. Both rows stay built while the other shows, so each keeps its scroll position.
class QuickInputBar final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickInputBar)

public:
    static constexpr int barHeight = 44;
    static constexpr int minKeyboardHeight = 44;
    // The floating strip over an external tablet keyboard.
    static constexpr int floatingSide = 155;
    static constexpr int floatingBottom = 22;
    static constexpr int floatingRadius = 10;

    // Finds the open book's logic in the registry.
    explicit QuickInputBar(QWidget *parent = nullptr);

    static bool shouldShow();
    BookLogic *bookLogic() const { return m_bookLogic; }
    // The two rows: index 0 the symbols, 1 the phrases.
    QStackedWidget *rows() const { return m_rows; }

    // One tappable entry: a symbol (isWord false) or a phrase.
    QWidget *buildItem(const QString &text, bool isWord);
    QWidget *buildIconButton(const QString &assetPath, std::function<void()> onTap);

protected:
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateVisibility();
    QWidget *buildSymbolRow();
    QWidget *buildPhraseRow();
    bool isFloating() const;
    void applyKeyboardState();

    QPointer<BookLogic> m_bookLogic;
    QPointer<QStackedWidget> m_rows;
    QPointer<QHBoxLayout> m_strip;
};

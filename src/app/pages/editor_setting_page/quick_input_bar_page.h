#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateful_view.h"

class BookLogic;
class OvInputDialog;
class OvRoute;

// The page "快捷输入栏设置": the switches of the quick-input bar and of paired punctuation, and the open book's
// phrases as chips in a wrapping flow: a tap on a chip edits it, its remove mark deletes it at once, dragging it
// onto another chip moves it there, and the add button appends a new one. Every change is stored at once and
// shows at once here and in the bar, which read the same list.
class QuickInputBarPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickInputBarPage)

public:
    static constexpr int chipHeight = 30;
    static constexpr int removeSize = 15;
    static const QString dragKind;

    explicit QuickInputBarPage(BookLogic *bookLogic, QWidget *parent = nullptr);

    // Pushes the page for the open book's logic found in the registry; null when no book is open or there is no
    // window.
    static OvRoute *start();

    BookLogic *bookLogic() const { return m_bookLogic; }

    // The phrase dialog, "新建短语" for a new phrase (index -1) or "修改短语" for the phrase shown at index.
    static OvInputDialog *showPhraseDialog(QPointer<BookLogic> logic, qsizetype index, const QString &phrase);

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildSwitches();
    QWidget *buildPhrases();
    QWidget *buildChip(qsizetype index, const QString &phrase);
    QWidget *buildAddButton();

    QPointer<BookLogic> m_bookLogic;
};

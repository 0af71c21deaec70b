#pragma once

#include <functional>

#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

class BookLogic;

// The desktop layout panel "页面布局": the title alignment and sliders for letter spacing, line spacing, side
// margins and the blank space under the text. After a change of the blank space is stored, the current tab of the
// book is scrolled to its end through onBottomSpaceStored (the editing screen gives it; nothing happens without
// one or without a book).
class EditorLayoutDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorLayoutDesktop)

public:
    explicit EditorLayoutDesktop(
        BookLogic *logic, std::function<void(BookLogic *)> onBottomSpaceStored = {}, QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override;

private:
    QPointer<BookLogic> m_logic;
    std::function<void(BookLogic *)> m_onBottomSpaceStored;
};

#pragma once

#include <QPoint>
#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

class BookLogic;
class OvPopupView;
class TagLogic;
class QWidget;

// The pop-up list of the open tabs: a tap switches to a tab, a drag by a row's handle moves it to another place.
// Follows the tab list while it is open.
class EditorTagArrowPopup final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTagArrowPopup)

public:
    static constexpr qreal popupWidth = 180 * 0.95;
    static constexpr qreal rowHeight = 40 * 0.95;
    static constexpr qreal inset = 4 * 0.95;
    static constexpr int sideInset = 2;

    explicit EditorTagArrowPopup(BookLogic *bookLogic, QWidget *parent = nullptr);

    // Opens the list near the position (in the navigator's coordinates); null when another pop-up is open or no
    // book is open.
    static OvPopupView *show(const QWidget *context, QPoint position);
    // The height of the list for that many tabs.
    static qreal heightFor(int tabs) { return tabs * rowHeight + 2 * inset; }

    // The gap (0 before the first row .. count after the last) a row dropped at the height y goes into.
    int gapAt(int y) const;

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildItem(TagLogic *tagLogic, int index);
    void dropAt(int from, int y);

    QPointer<BookLogic> m_bookLogic;
};

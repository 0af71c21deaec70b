#pragma once

#include <QPointer>
#include <QString>

#include "widgets/ov_view/ov_stateless_view.h"

class BookLogic;
class OvTooltip;

// The right-area panel "历史版本": a header with a help icon (what the versions are, as a tooltip) and a close
// button, over the saved versions of the chapter in the current tab.
//
// The list is made anew only when the current tab changes to another chapter. A save does not rebuild it: the
// list reads the versions again by itself when a save or a sync has taken a new snapshot of its chapter, so a
// keystroke costs the panel nothing.
class EditorHistoryDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorHistoryDesktop)

public:
    static constexpr int headerHeight = 40;
    static const QString helpText;

    explicit EditorHistoryDesktop(BookLogic *bookLogic, QWidget *parent = nullptr);

    QWidget *closeButton() const { return m_close; }
    OvTooltip *helpTooltip() const;
    // The chapter whose versions the list shows; empty while it shows none.
    QString shownArticleId() const;

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildHeader();
    QWidget *buildList();

    QPointer<BookLogic> m_bookLogic;
    QPointer<QWidget> m_close;
    QPointer<OvTooltip> m_help;
    QPointer<QWidget> m_list;
};

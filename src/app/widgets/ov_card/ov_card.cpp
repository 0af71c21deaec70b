/*
 * Builds a card from row widgets that outlive each build. The constructor adopts the rows and
 * keeps them hidden; a build lays out those still alive in a new column with dividers between
 * them, wraps the column in a container and puts the title above if there is one. The guarded
 * pointers turn null when a row is deleted elsewhere, and a build then skips it.
 */
#include "widgets/ov_card/ov_card.h"

#include <QVBoxLayout>

#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_divider/ov_divider.h"
#include "widgets/ov_text/ov_text.h"

OvCard::OvCard(const QString &title, bool highlight, const QList<QWidget *> &children, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(title)
    , m_highlight(highlight)
{
    for (QWidget *child : children) {
        child->setParent(this);
        child->hide();
        m_children.append(child);
    }
}

int OvCard::dividerCount() const
{
    // The search covers the whole subtree, since the dividers sit inside the built column and not
    // directly under the card.
    return int(findChildren<OvDivider *>().size());
}

QWidget *OvCard::onBuild()
{
    const OvBaseTheme theme = colors();
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bool first = true;
    for (const QPointer<QWidget> &child : std::as_const(m_children)) {
        if (!child)
            continue;
        // The flag changes only at a live row, so a deleted first row leaves no line at the top.
        if (!first)
            column->addWidget(
                new OvDivider({.height = 0.5, .color = theme.dividerE8, .margin = QMargins(10, 0, 10, 0)}));
        first = false;
        column->addWidget(child); // moves the row out of the previous build before that is deleted
        // Undoes the constructor's hide(); an explicitly hidden row would not appear along with
        // its parent.
        child->show();
    }
    auto *card = new OvContainer({.child = rows, .color = theme.cardFF});
    if (m_title.isEmpty())
        return card;
    auto *whole = new QWidget;
    auto *layout = new QVBoxLayout(whole);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OvText(m_title,
        {.fontSize = 14, .color = m_highlight ? theme.danger : theme.text99, .margin = QMargins(16, 8, 16, 8)}));
    layout->addWidget(card);
    return whole;
}

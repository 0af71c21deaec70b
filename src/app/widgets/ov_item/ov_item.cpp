/*
 * Lays out a setting row from a title, an optional tip and a part supplied by the caller. The
 * texts and the container are made anew at each build, but the supplied part is one widget that is
 * moved from build to build. Between construction and the first build it waits hidden as a direct
 * child of the row.
 */
#include "widgets/ov_item/ov_item.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_text/ov_text.h"

namespace {
constexpr QRgb tipColor = 0xFF808080;
}

OvItem::OvItem(const QString &title, OvItemOptions options, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(title)
    , m_options(std::move(options))
    , m_child(m_options.child)
{
    // From here on only the guarded m_child refers to the part, so no plain pointer is left
    // dangling if it is deleted elsewhere.
    m_options.child = nullptr;
    if (m_child) {
        m_child->setParent(this);
        m_child->hide();
    }
    setFixedHeight(rowHeight);
}

QWidget *OvItem::onBuild()
{
    const OvBaseTheme theme = colors();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(new OvText(m_title, {.fontSize = m_options.isLarge ? 14.0 : 12.0, .color = theme.text66}));
    if (!m_options.tip.isEmpty())
        column->addWidget(new OvText(m_options.tip, {.fontSize = 11, .color = QColor::fromRgba(tipColor)}));
    column->addStretch(1);
    layout->addWidget(texts, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    if (m_child) {
        // Moves the part out of the previous build before that is deleted.
        layout->addWidget(m_child, OvFlex::flexOf(m_child));
        // The constructor hid the part explicitly, and adding it to a layout does not undo that.
        m_child->show();
    }
    return new OvContainer(
        {.child = row, .height = rowHeight, .padding = QMargins(10, 0, 10, 0), .onTap = m_options.onTap});
}

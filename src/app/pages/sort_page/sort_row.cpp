/*
 * Builds a row from a title and a drag handle, and dims it on request. The handle is created once
 * in the constructor and then moved into the widgets of each build, so pointers to it and drag
 * sources on it outlast a rebuild. The title and the colours are applied anew in every build.
 */
#include "pages/sort_page/sort_row.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_divider/ov_divider.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {
constexpr qreal liftedOpacity = 0.3;
}

SortRow::SortRow(QString id, QString title, QWidget *parent)
    : OvStatelessView(parent)
    , m_id(std::move(id))
    , m_title(std::move(title))
{
    setObjectName(QStringLiteral("sortRow"));
    auto *handle = new QWidget(this);
    handle->setObjectName(QStringLiteral("sortRowHandle"));
    // Scaled like a font size, and square.
    const int side = qRound(OvFontUtils::autoScale(barHeight));
    handle->setFixedSize(side, side);
    handle->setCursor(Qt::OpenHandCursor);
    auto *layout = new QHBoxLayout(handle);
    layout->setContentsMargins(0, 0, 0, 0);
    m_icon = new OvSvg(QStringLiteral("assets/svgs/common_drag.svg"), std::nullopt, iconSize, iconSize);
    layout->addWidget(m_icon, 0, Qt::AlignCenter);
    // It has no place in a layout until the first build.
    handle->hide();
    m_handle = handle;
}

void SortRow::setLifted(bool lifted)
{
    // A repeated call keeps the present effect.
    if (lifted == m_lifted)
        return;
    m_lifted = lifted;
    if (lifted) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(liftedOpacity);
        setGraphicsEffect(effect);
    } else {
        // The widget owns its effect and deletes it here, which is why each lift creates a new
        // one.
        setGraphicsEffect(nullptr);
    }
}

QWidget *SortRow::onBuild()
{
    const OvBaseTheme theme = colors();
    // The icon outlives a build, so its colour has to be set again from the current theme.
    m_icon->setTint(theme.text99);

    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new OvText(m_title, {.fontSize = 15, .color = theme.text33, .maxLines = 1}), 1, Qt::AlignVCenter);
    // Moves the handle out of the previous build before that is deleted.
    row->addWidget(m_handle, 0, Qt::AlignVCenter);
    // Needed because the explicit hide() in the constructor keeps a layout from showing the handle
    // by itself.
    m_handle->show();

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new OvContainer({.child = bar, .height = barHeight, .color = theme.cardFF, .padding = QMargins(16, 0, 8, 0)}));
    layout->addWidget(new OvDivider({.height = lineHeight}));
    return column;
}

/*
 * Lays the title out as a wrapping, left-aligned plain-text label; with an empty title the
 * constructor pins the height to zero and the build returns no widget, so the view itself takes no
 * height.
 */
#include "widgets/ov_dialog/ov_dialog_title.h"

#include <QLabel>
#include <QVBoxLayout>

#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

OvDialogTitle::OvDialogTitle(QString title, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(std::move(title))
{
    if (m_title.isEmpty())
        setFixedHeight(0);
}

QWidget *OvDialogTitle::onBuild()
{
    if (m_title.isEmpty())
        return nullptr;
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 0, 16, 10);
    layout->addWidget(OvDialogText::label(
        m_title, OvFontUtils::px(16, 700), colors().text33, Qt::AlignLeft | Qt::AlignVCenter, true));
    return box;
}

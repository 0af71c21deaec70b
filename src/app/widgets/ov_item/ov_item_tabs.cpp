/*
 * Turns a count and three index-based callbacks into a row of text segments. Labels and selection
 * are asked for afresh at every build and not stored, so a tap only calls onTap, and the highlight
 * moves once a new build runs. dependOn names the observables whose change should bring such a
 * build about.
 */
#include "widgets/ov_item/ov_item_tabs.h"

#include <cmath>

#include <QHBoxLayout>

#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

OvItemTabs::OvItemTabs(int count, std::function<QString(int)> label, std::function<bool(int)> selected,
    std::function<void(int)> onTap, QWidget *parent)
    : OvStatelessView(parent)
    , m_count(count)
    , m_label(std::move(label))
    , m_selected(std::move(selected))
    , m_onTap(std::move(onTap))
{
    OvFlex::setFlex(this, flex);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void OvItemTabs::dependOn(const ObservableBase &observable)
{
    // Kept as a plain pointer and used again at every build, so the observable must outlive this
    // widget. The subscription itself is made in onBuild, hence the request for a build.
    m_dependencies.append(&observable);
    markNeedsBuild();
}

QWidget *OvItemTabs::onBuild()
{
    for (const ObservableBase *observable : std::as_const(m_dependencies))
        subscribe(*observable);
    const OvBaseTheme theme = colors();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (int i = 0; i < m_count; ++i) {
        // Each index is tested by itself, so several segments or none may be selected. A missing
        // test selects none.
        const bool on = m_selected && m_selected(i);
        auto *segment = new OvText(m_label ? m_label(i) : QString(),
            {.fontSize = 11,
                .color = on ? theme.textFF : theme.text66,
                .maxLines = 1,
                .textAlign = Qt::AlignHCenter,
                .boxHeight = int(std::lround(OvFontUtils::autoScale(26))),
                .backgroundColor = on ? theme.theme : QColor(Qt::transparent),
                .alignment = Qt::AlignCenter,
                .borderRadius = 3,
                .borderColor = theme.checkBorder,
                .borderWidth = 0.5,
                .onTap = [this, i] {
                    if (m_onTap)
                        m_onTap(i);
                }});
        segment->setObjectName(QStringLiteral("segment%1").arg(i));
        // Ignoring the width hint lets the equal stretch alone decide, so a long label does not
        // widen its segment: three segments in 308 px get (308 - 2 * 4) / 3 = 100 each.
        segment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        layout->addWidget(segment, 1);
    }
    return row;
}

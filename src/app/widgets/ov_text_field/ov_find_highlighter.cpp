/*
 * Rebuilds the edit's coloured find marks from the controller's current matches whenever the view,
 * the matches or the text change, keeping no marks of its own between calls.
 */
#include "widgets/ov_text_field/ov_find_highlighter.h"

#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

OvFindHighlighter::OvFindHighlighter(OvPlainTextEdit *edit)
    : QObject(edit)
    , m_edit(edit)
{
    connect(edit, &OvPlainTextEdit::viewChanged, this, &OvFindHighlighter::refresh);
    if (auto *controller = edit->controller()) {
        connect(controller, &OvTextEditingController::findChanged, this, &OvFindHighlighter::refresh);
        connect(controller, &OvTextEditingController::valueChanged, this, &OvFindHighlighter::refresh);
    }
}

void OvFindHighlighter::refresh()
{
    const OvTextEditingController *controller = m_edit->controller();
    QList<OvPlainTextEdit::FindMark> marks;
    if (controller && !controller->findText().isEmpty()) {
        const QList<FindBean> &beans = controller->findBeans();
        const auto [from, to] = m_edit->visibleRange();
        // For matches [2, 5) and [8, 11) and a visible range [5, 9) this gives first 1 and last 2:
        // a match ending at 5 is already outside.
        const auto [first, last] = OvFindUtils::touching(beans, from, to);
        marks.reserve(last - first);
        for (qsizetype i = first; i < last; ++i) {
            const bool current = i == controller->findIndex();
            marks.append({beans[i].start, beans[i].end, QColor::fromRgba(current ? currentColor : otherColor),
                QColor::fromRgba(textColor)});
        }
    }
    // Reached with an empty list too, when there is no controller or no find text.
    m_edit->setFindMarks(std::move(marks));
}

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
    QList<Mark> marks;
    if (controller && !controller->findText().isEmpty()) {
        const QList<FindBean> &beans = controller->findBeans();
        const auto [from, to] = m_edit->visibleRange();
        const auto [first, last] = OvFindUtils::touching(beans, from, to);
        marks.reserve(last - first);
        for (qsizetype i = first; i < last; ++i)
            marks.append(Mark{beans[i].start, beans[i].end, i == controller->findIndex()});
    }
    if (marks == m_shown)
        return;
    m_shown = marks;
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(marks.size());
    for (const Mark &mark : marks) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(m_edit->document());
        selection.cursor.setPosition(mark.start);
        selection.cursor.setPosition(mark.end, QTextCursor::KeepAnchor);
        selection.format.setBackground(QColor::fromRgba(mark.current ? currentColor : otherColor));
        selection.format.setForeground(QColor(Qt::black));
        selections.append(selection);
    }
    m_edit->setExtraSelections(selections);
}

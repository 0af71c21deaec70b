/*
 * Holds the find bar's state behind observables and owns the focus nodes of its two fields.
 */
#include "pages/book_page/find_bar_logic.h"

#include <QTimer>

#include "widgets/ov_text_field/ov_focus_node.h"

FindBarLogic::FindBarLogic(QObject *parent)
    : QObject(parent)
    , m_findFocusNode(new OvFocusNode(false, this))
    , m_replaceFocusNode(new OvFocusNode(false, this))
{ }

void FindBarLogic::show()
{
    m_isVisible.set(true);
    // The field exists only once the bar has been laid out.
    QTimer::singleShot(50, this, [this] { Q_EMIT findFocusRequested(); });
}

void FindBarLogic::hide()
{
    // Hiding an already hidden bar emits nothing but still clears both texts.
    if (m_isVisible.value())
        Q_EMIT aboutToHide();
    m_findText.set(QString());
    m_replaceText.set(QString());
    m_isVisible.set(false);
}

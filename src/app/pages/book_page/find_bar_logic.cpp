#include "pages/book_page/find_bar_logic.h"

#include <QTimer>

FindBarLogic::FindBarLogic(QObject *parent)
    : QObject(parent)
{ }

void FindBarLogic::show()
{
    m_isVisible.set(true);
    // The field exists only once the bar has been laid out.
    QTimer::singleShot(50, this, [this] { Q_EMIT findFocusRequested(); });
}

void FindBarLogic::hide()
{
    m_findText.set(QString());
    m_replaceText.set(QString());
    m_isVisible.set(false);
}

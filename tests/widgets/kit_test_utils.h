#pragma once

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

#include "support/test_env.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/find_bean.h"

// Shared by the control-kit tests: a fixed CJK font, offscreen grabs for looking at a control, and the
// input-method events a Chinese input method sends.
namespace KitTest {

inline void useFixedFont()
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    QApplication::setFont(font);
}

// Writes the widget to <test output>/<module>/<name>.png and returns the path.
inline QString grab(QWidget *widget, const QString &module, const QString &name)
{
    const QString path = QDir(TestEnv::outputDir(module)).filePath(name + QStringLiteral(".png"));
    widget->grab().save(path);
    return path;
}

// A click in the middle of the widget, delivered to whatever child lies there, as the window system would.
inline void tap(QWidget *widget)
{
    QVERIFY(widget);
    const QPoint centre = widget->rect().center();
    QWidget *target = widget->childAt(centre);
    if (!target)
        target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
}

// The visible button of a stock dialog with that text, anywhere under the root; null when there is none.
inline OvDialogButton *dialogButton(const QWidget *root, const QString &text)
{
    for (OvDialogButton *b : root->findChildren<OvDialogButton *>()) {
        if (b->text() == text && b->isVisible())
            return b;
    }
    return nullptr;
}

// Whether a text control under the root shows exactly this text.
inline bool showsText(const QWidget *root, const QString &text)
{
    for (const OvText *t : root->findChildren<OvText *>()) {
        if (t->text() == text)
            return true;
    }
    return false;
}

// An open composition showing `preedit` with the caret at its end.
inline void sendPreedit(QWidget *target, const QString &preedit)
{
    QList<QInputMethodEvent::Attribute> attributes;
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant());
    QInputMethodEvent event(preedit, attributes);
    QApplication::sendEvent(target, &event);
}

// Commits `text`; a non-empty `preedit` keeps a new composition open after it.
inline void sendCommit(QWidget *target, const QString &text, const QString &preedit = QString())
{
    QList<QInputMethodEvent::Attribute> attributes;
    if (!preedit.isEmpty())
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant());
    QInputMethodEvent event(preedit, attributes);
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

} // namespace KitTest

// Readable QCOMPARE failures for lists of find matches (found by argument-dependent lookup).
inline char *toString(const QList<FindBean> &beans)
{
    QStringList parts;
    for (const FindBean &bean : beans)
        parts << QStringLiteral("(%1, %2)").arg(bean.start).arg(bean.end);
    return qstrdup(parts.join(QStringLiteral(" ")).toUtf8().constData());
}

#pragma once

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

#include "support/test_env.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/find_bean.h"
#include "widgets/ov_theme/ov_scroll_bar_style.h"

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

// A rectangle as a failure message gives it: "x,y wxh".
inline QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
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

// What keeps the shown scroll bars under the window from being the kit's thin handle: arrows, a thickness above the
// kit's, or anything drawn beside the handle on the ground (a groove, a frame) that differs from `ground`; empty
// when every bar is the kit's. The window is grabbed, so every bar is seen as it stands on what lies behind it.
inline QStringList scrollBarFaults(QWidget *window, QColor ground)
{
    QStringList faults;
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    int seen = 0;
    for (QScrollBar *bar : window->findChildren<QScrollBar *>()) {
        if (!bar->isVisible() || bar->maximum() <= bar->minimum() || bar->window() != window)
            continue;
        ++seen;
        const QString name = QStringLiteral("%1 in %2")
                                 .arg(bar->orientation() == Qt::Vertical ? QStringLiteral("vertical bar")
                                                                         : QStringLiteral("horizontal bar"),
                                     bar->parentWidget() && bar->parentWidget()->parentWidget()
                                         ? bar->parentWidget()->parentWidget()->objectName()
                                         : QString());
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.upsideDown = bar->invertedAppearance();
        option.subControls = QStyle::SC_All;
        for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
            if (!bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty())
                faults << name + QStringLiteral(": arrow buttons");
        }
        const int thickness = bar->orientation() == Qt::Vertical ? bar->width() : bar->height();
        if (thickness > OvScrollBarStyle::defaultWidth)
            faults << name + QStringLiteral(": %1 px thick").arg(thickness);
        const QRect handle = bar->style()
                                 ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                                 .adjusted(-1, -1, 1, 1);
        const QPoint origin = bar->mapTo(window, QPoint(0, 0));
        int off = 0;
        bool handleDrawn = false;
        for (int y = 0; y < bar->height(); ++y) {
            for (int x = 0; x < bar->width(); ++x) {
                const QColor c
                    = picture.pixelColor(QPoint(int((origin.x() + x) * ratio), int((origin.y() + y) * ratio)));
                const int distance = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                    + std::abs(c.blue() - ground.blue());
                if (handle.contains(x, y))
                    handleDrawn = handleDrawn || distance > 12;
                else if (distance > 6)
                    ++off;
            }
        }
        if (off > 0)
            faults << name + QStringLiteral(": %1 pixels beside the handle off the ground").arg(off);
        if (!handleDrawn)
            faults << name + QStringLiteral(": no handle drawn");
    }
    if (seen == 0)
        faults << QStringLiteral("no scroll bar shown");
    return faults;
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

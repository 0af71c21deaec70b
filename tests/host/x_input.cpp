/*
 * Drives the real pointer and keyboard by starting the xdotool program once for each action, and
 * reads window and input method state from short-lived processes too. The input functions go
 * through xdotool(), which blocks until the child has ended. True means that the tool reported
 * success, not that the application has handled the event, so a caller still has to wait for the
 * effect.
 */
#include "x_input.h"

#include <QMap>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace XInput {

bool xdotool(const QStringList &args)
{
    // execute() gives -2 when the program cannot start and -1 when it crashes, so both count as
    // failure.
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

bool moveTo(QPoint global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

bool press()
{
    return xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool release()
{
    return xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool doubleClick()
{
    return xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
        QStringLiteral("80"), QStringLiteral("1")});
}

bool key(const QString &keys)
{
    // "ctrl+f  Escape" becomes two arguments, ctrl+f and Escape; SkipEmptyParts drops the empty
    // piece between doubled spaces.
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")}
        + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

bool type(const QString &text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

QRect windowGeometry(const QWidget *window)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"),
        {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window->winId())});
    if (!tool.waitForFinished(5000) || tool.exitCode() != 0)
        return {};
    QMap<QString, int> values;
    const QStringList lines = QString::fromLatin1(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // "X=12" is stored as X with 12. The blank piece after the last newline has no '=' and is
        // skipped; a name that never came reads as 0 below.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1).toInt());
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
        values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

bool waitUntilShown(const QWidget *window)
{
    return QTest::qWaitFor(
        [window] {
            const QWindow *handle = window->windowHandle();
            // The handle is null until the native window exists. qWaitFor processes events between
            // checks, so the expose and activation can arrive.
            return handle && handle->isExposed() && window->isActiveWindow()
                && windowGeometry(window) == window->geometry();
        },
        20000);
}

bool activate(QWidget *window)
{
    const QString id = QString::number(window->winId());
    // The direct focus request runs only when activation fails.
    return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id})
        || xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
}

int inputMethodState()
{
    QProcess remote;
    remote.start(QStringLiteral("fcitx5-remote"), {});
    // -1 keeps "no answer" apart from the state 0.
    if (!remote.waitForFinished(5000))
        return -1;
    return remote.readAllStandardOutput().trimmed().toInt();
}

bool inputMethodOn()
{
    return QProcess::execute(QStringLiteral("fcitx5-remote"), {QStringLiteral("-o")}) == 0;
}

} // namespace XInput

#pragma once

#include <QPointer>
#include <QWidget>

class OvNavigator;
class OvRoute;

// A window of the default size with the root navigator showing one empty page, so dialogs opened from code land
// on it.
class DialogFixture final
{
public:
    explicit DialogFixture(QSize size = {1050, 720});
    ~DialogFixture();

    QWidget &window() { return m_window; }
    OvNavigator *navigator() const { return m_navigator; }
    // Layers above the page, bottom to top.
    QList<OvRoute *> layers() const;
    OvRoute *topLayer() const;

    // A press and release on the barrier of the layer, outside its content.
    static void pressBarrier(OvRoute *route);
    static void pressEscape(OvRoute *route);
    // Saves the window to <test output>/ov_dialog/<name>.png.
    void save(const QString &name);

private:
    QWidget m_window;
    QPointer<OvNavigator> m_navigator;
};

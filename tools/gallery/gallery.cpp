/*
 * Keeps named scenes in one map, which add() fills and scenes() exposes, and moves a window's
 * animations to their end.
 */
#include "gallery.h"

#include <QAbstractAnimation>
#include <QWidget>

namespace {

QMap<QString, GalleryScene> &registry()
{
    // Created on first use, because scenes register during static initialisation, whose order
    // across sources is not fixed.
    static QMap<QString, GalleryScene> scenes;
    return scenes;
}

} // namespace

bool Gallery::add(const QString &name, QSize size, std::function<void(GalleryFrame &)> build)
{
    // A name used twice keeps only the later scene.
    registry().insert(name, GalleryScene{size, std::move(build)});
    return true;
}

const QMap<QString, GalleryScene> &Gallery::scenes()
{
    return registry();
}

void Gallery::finishAnimations(QWidget *window)
{
    for (QAbstractAnimation *animation : window->findChildren<QAbstractAnimation *>())
        animation->setCurrentTime(animation->totalDuration());
}

#pragma once

#include <functional>

#include <QMap>
#include <QSize>
#include <QString>

class OvNavigator;
class QWidget;

// What a scene builds into: a frameless window of the scene's size holding the root navigator.
struct GalleryFrame
{
    QWidget *window = nullptr;
    OvNavigator *navigator = nullptr;
};

struct GalleryScene
{
    QSize size;
    std::function<void(GalleryFrame &)> build;
};

// The named scenes of the control kit. Add one with GALLERY_SCENE in any source of the gallery.
class Gallery final
{
public:
    static bool add(const QString &name, QSize size, std::function<void(GalleryFrame &)> build);
    static const QMap<QString, GalleryScene> &scenes();
    // Jumps every animation in the window to its end: sheets and dialogs enter over a few hundred ms, and the
    // picture is taken sooner.
    static void finishAnimations(QWidget *window);

private:
    Gallery() = delete;
};

// Defines and registers a scene: GALLERY_SCENE(title_bar, 600, 160) { frame.navigator->pushPage(...); }
#define GALLERY_SCENE(name, width, height)                                                                             \
    static void gallerySceneBody_##name(GalleryFrame &frame);                                                          \
    [[maybe_unused]] static const bool galleryScene_##name                                                             \
        = Gallery::add(QStringLiteral(#name), QSize(width, height), &gallerySceneBody_##name);                         \
    static void gallerySceneBody_##name([[maybe_unused]] GalleryFrame &frame)

#pragma once

#include <QImage>
#include <QWidget>

#include "pages/editor_page/editor_bg_effects.h"

// The editor background: the background of the shown mode and orientation (EditorThemeUtils::getEditorBgValue),
// a solid colour or a picture drawn with the chosen effect (editorBgEffects). Put it behind the editing area, as
// the lowest child that fills the area with the editor above it drawn without a background of its own; it takes
// no input and follows the settings, the orientation and the mode by itself.
//
// A picture frame is composed once per size and setting on the worker pool and kept in a small program-wide
// cache, so a repaint only copies it. While a frame is composed the previous frame of the same background stays
// (stretched) on screen; a frame that arrives after a newer background was chosen is not shown.
class EditorBg final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorBg)

public:
    explicit EditorBg(QWidget *parent = nullptr);

    // What the background shows now at its current size.
    EditorBgRequest currentRequest() const;
    // The frame of the current request is at hand (always for a colour).
    bool isFrameReady() const;
    // The frame shown for the current request; null while it is being composed or for a colour.
    QImage frame() const { return isFrameReady() ? m_frame : QImage(); }
    // What this view shows inside the area (its own coordinates) at the area's size: the colour, or that part
    // of the frame. Null while the frame of a picture is being composed.
    QImage groundUnder(const QRect &area) const;
    // How many frames this view had composed (cache hits not counted).
    int composeCount() const { return m_composeCount; }

    // Composes the frame of the current request here and now, for a picture that must be complete at once (a
    // capture of the screen). Costs what a composition costs; painting afterwards reuses it.
    void composeNow();

    static void clearCache();

Q_SIGNALS:
    // The frame of the current request is ready and shown.
    void frameReady();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void startCompose(const EditorBgRequest &request);
    void composed(const EditorBgRequest &request, const QImage &frame);

    EditorBgRequest m_wanted;
    QString m_frameKey;
    QImage m_frame;
    // The request whose frame is composed on the pool now, if any.
    QString m_composing;
    int m_composeCount = 0;
};

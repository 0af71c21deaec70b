#pragma once

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class EditorBg;
class OvThemeScope;

// The editing screen's left area: the bar colour over the editor background and, on it, the catalogue, whose names
// and volume titles are written in the editor's text colour (the colour the theme and the effect chose for text on
// that background). Where the background would still leave them hard to read (bright stars behind light names, a
// darkened picture behind dark ones), a veil is laid over the bar colour: the bar colour itself, or black or white
// where the bar colour is too near the text's, at the least opacity that lets the text reach the wanted ratio over
// all but a few pixels of the area. Over that ground the chapter counts and the volume arrows take a quieter shade of
// the text colour, and the open chapter a lighter or darker shade of the main colour, each the nearest to its own
// look that still reaches the ratio. It is measured again whenever the background, the colours or the area change.
class EditorCatalogStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorCatalogStrip)

public:
    static constexpr double wantedRatio = 4.5;
    static constexpr double allowedShare = 0.0001;
    // How far towards the ground the counts' shade may go at most, where the ground leaves room.
    static constexpr double quietestCounts = 0.5;

    explicit EditorCatalogStrip(EditorBg *background, QWidget *parent = nullptr);

    // Shown on the strip, in its colours; the strip takes it.
    void setContent(QWidget *content);
    // Laid over the bar colour now; transparent when none is needed.
    QColor veil() const { return m_veil; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void restyle();
    // Several changes in one turn (a theme writes its colours one after another) are measured once.
    void measureSoon();
    void measure();

    QPointer<EditorBg> m_background;
    OvThemeScope *m_scope = nullptr;
    QColor m_veil = Qt::transparent;
    QTimer m_measureTimer;
};

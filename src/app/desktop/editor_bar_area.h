#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class EditorBg;
class OvThemeScope;

// An area of the editing screen in the bar colour over the editor background (the catalogue at the left, the tab
// strip and title bar, the find bar, the bottom bar), whose content is written in the editor's text colour: the
// colour the theme and the effect chose for text on that background. Where the background would still leave it hard
// to read (bright stars behind light text, a darkened picture behind dark text), a veil is laid over the bar colour:
// the bar colour itself, or black or white where the bar colour is too near the text's, at the least opacity that
// lets the text reach the wanted ratio over all but a few pixels of the area. Over that ground the quieter shades the
// content draws with are each moved, from their own look, just far enough to read. It is measured again whenever
// the background, the colours or the area change.
class EditorBarArea final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorBarArea)

public:
    enum class Kind
    {
        // The catalogue: names and volume titles in the text colour, the counts and arrows in a quieter shade of
        // it, the open chapter in a lighter or darker shade of the main colour over its tint.
        Catalogue,
        // A bar of commands: labels, icons, tabs (the current one on the selected colour) and fields in the text
        // colour, their icons and hints in a quieter shade of it, a switched-on button in the main colour.
        Bar,
    };

    static constexpr double wantedRatio = 4.5;
    // Icons and other shapes that are not text.
    static constexpr double iconRatio = 3.0;
    // The share of the catalogue's pixels over which its long column of names may fall short. A bar's labels are
    // short and may lie anywhere on it: the few pixels that would fall short could all lie under one of them, so a
    // bar allows none.
    static constexpr double allowedShare = 0.0001;
    static constexpr double barAllowedShare = 0;
    // How far towards the ground the quieter shades may go at most, where the ground leaves room.
    static constexpr double quietestShade = 0.5;

    EditorBarArea(Kind kind, EditorBg *background, QWidget *parent = nullptr);

    // Shown on the area, in its colours, one under the other; the area takes them.
    void addContent(QWidget *content);
    // Laid over the bar colour now; transparent when none is needed.
    QColor veil() const { return m_veil; }

Q_SIGNALS:
    // The content's colours changed; they are repainted already, but what keeps a colour of its own (a text
    // field's style) takes it again.
    void colorsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void followContents();
    void restyle();
    // Several changes in one turn (a theme writes its colours one after another) are measured once.
    void measureSoon();
    void measure();

    Kind m_kind;
    QPointer<EditorBg> m_background;
    OvThemeScope *m_scope = nullptr;
    QList<QPointer<QWidget>> m_contents;
    QColor m_veil = Qt::transparent;
    QTimer m_measureTimer;
};

#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

// One built-in look of the chapter editor: its background (a colour as decimal ARGB text, or an "assets/..."
// picture), the colours of the editing screen's bars and divider lines and the text colour. A dark theme writes
// the dark-mode settings and switches the application to dark mode.
struct EditorTheme
{
    QString name;
    bool isDark = false;
    // A "_landscape.png" variant of the picture exists.
    bool hasLandscape = false;
    // A "_thumb.png" variant of the picture exists.
    bool hasThumb = false;
    QString background;
    quint32 barColor = 0;
    quint32 borderColor = 0;
    quint32 fontColor = 0;

    bool operator==(const EditorTheme &) const = default;

    // The picture shown on the theme's circle: the thumbnail variant when there is one, else the background (for
    // a colour theme the colour text itself).
    QString getThumb() const;
    // The background stored for landscape windows.
    QString getBackgroundLandscape() const;
};

// A stored background value, read safely. A value is a colour only when its whole trimmed text is a decimal
// integer of at most 32 bits; a picture only when it is an "assets/..." path (looked up in the compiled-in
// resources alone) or an absolute file path. Anything else (empty, "1.5", "1e9", a relative path) is unusable and
// the reader falls back to the setting's default.
struct EditorBgValue
{
    enum class Kind
    {
        Color,
        Asset,
        File,
        Invalid,
    };

    Kind kind = Kind::Invalid;
    quint32 argb = 0;
    QString path;

    bool operator==(const EditorBgValue &) const = default;

    bool isColor() const { return kind == Kind::Color; }
    bool isPicture() const { return kind == Kind::Asset || kind == Kind::File; }
    QColor color() const;

    static EditorBgValue parse(const QString &text);
    // parse(text), or parse(fallback) when text is unusable.
    static EditorBgValue parseOr(const QString &text, const QString &fallback);
    // The ARGB colour of the text when it is a colour value.
    static std::optional<quint32> colorOf(const QString &text);
};

// The editor's own look, independent of the application theme. The background, text, bar and border colours are
// kept for light and dark mode apart, the background also for portrait and landscape. GUI thread only.
//
// "The shown mode" is asked of the query the widget layer installs (the application theme in force); until one is
// installed it is dark exactly when the theme mode is "dark".
class EditorThemeUtils final
{
public:
    static constexpr const char *modeToast = "因配置变化，深色模式已停止跟随系统。";
    static constexpr const char *pictureFolder = "editor_bg";

    static const EditorTheme &defTheme();
    static const EditorTheme &defDarkTheme();
    // The 35 built-in themes in the order the panels show them.
    static const QList<EditorTheme> &editorThemes();

    static void setDarkModeQuery(std::function<bool()> query);
    static bool isDarkShown();
    // The current orientation is landscape (the window is wider than high).
    static bool isLandscape();

    // The stored background text of the shown mode and current orientation.
    static QString getEditorBg();
    // The same, read safely: an unusable text gives the setting's default.
    static EditorBgValue getEditorBgValue();
    // Stores the value for both orientations of the shown mode.
    static QCoro::Task<> setEditorBg(QString value);
    // The text colour of the shown mode, as ARGB.
    static quint32 getEditorFontColor();
    static QColor editorFontColor();
    static QCoro::Task<> setEditorFontColor(quint32 argb);
    // The bar and divider colours of the shown mode.
    static QColor getBarColor();
    static QColor getBorderColor();

    // Applies a built-in theme to the settings of its own mode. When its mode differs from the shown one, the
    // theme mode becomes that mode (after the long toast modeToast when the mode followed the system).
    static QCoro::Task<> setTheme(EditorTheme theme);

    // Lets the writer pick a picture, cropped to the window's aspect ratio, copies it into "editor_bg" of the
    // application-support folder and makes it the background. A cancelled pick or a failed copy changes nothing
    // (the failure is logged). windowSize is the window's logical size.
    static QCoro::Task<> pickEditorImageBg(QSize windowSize);
    // The copy step of pickEditorImageBg: the new file's path, or "" when the copy failed.
    static QString storePickedPicture(const QString &croppedFile);

private:
    EditorThemeUtils() = delete;
};

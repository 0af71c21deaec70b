#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/utils/observable.h"

// The font list of the editor's font picker and the font families the interface and the editor use. The list
// mixes installed families with the writer's own font files. Of the installed families it offers those of macFontMap
// under their names there, and the other families that cover Chinese (as the font database, fed by fontconfig,
// reports them) under the Chinese names of chineseFamilyNames or their own, each family once: of its regional,
// monospaced and bitmap members (Noto Sans CJK SC, TC, JP, Noto Sans Mono CJK SC, WenQuanYi Zen Hei Sharp, ...) only
// the one that stands for it, whether the host names them in English or in the locale's language. The chosen
// entry lives in the setting editorFontFamily: "" for the system font, a shown family name, or a font file as
// its name, ": " and its path. GUI thread only.
class FontSettingUtils final
{
public:
    // The first entry of the machine's part of the list, offered where a PingFang family is installed.
    static constexpr const char16_t *defaultMacFont = u"苹方-简";
    // Far above any real font: a larger file (or a device, a FIFO) is never read.
    static constexpr qint64 maxFontFileBytes = 64 * 1024 * 1024;

    // Family of the whole interface; "" is the system font (it stays so on this platform).
    static Observable<QString> &defaultFontFamily();
    static ObservableList<QString> &defaultFontFamilyFallback();
    // Family of the editor, the reading mode and the chapter picture.
    static Observable<QString> &editorFontFamily();
    static ObservableList<QString> &editorFontFamilyFallback();

    // Installed family name -> the name shown in the list (52 entries).
    static const QHash<QString, QString> &macFontMap();
    // Chinese families of the Linux desktops -> the name shown in the list. Choosing a shown name makes the text
    // engine find the family under it.
    static const QHash<QString, QString> &chineseFamilyNames();
    // The name a reported family is offered under, or "" when it is not offered.
    static QString shownName(const QString &family);

    // The words of a family name that name the region its members are drawn for ("SC", "TC", "JP", ...).
    static const QStringList &regionWords();
    // The words of a family name that name a member drawn for a use of its own: "Mono" (monospaced) and "Sharp"
    // (with bitmaps for small sizes).
    static const QStringList &useWords();
    // The family a member belongs to: its name without region words and use words ("Noto Sans Mono CJK TC" belongs
    // to "Noto Sans CJK", "WenQuanYi Zen Hei Sharp" to "WenQuanYi Zen Hei").
    static QString familyGroup(const QString &family);

    // Where the writer's own font files are looked for: $HOME/Library/Fonts/, then the user's font folder of
    // the desktop ($XDG_DATA_HOME/fonts).
    static QStringList personalFontFolders();

    // The picker's entries: "" (the system font), then loadMacFontList without duplicates, sorted by
    // FontListOrder. Throws when the host gives no list of families.
    static QCoro::Task<QStringList> loadFontList();
    // "苹方-简" where a PingFang family is installed, the offered installed families under their shown names in the
    // host's order (of the members of one familyGroup, by their English names, only the simplified-Chinese one, else
    // the one without a region, the plain one before the monospaced and bitmap ones), then the personal font files
    // whose names are not in the list yet, as "name: path". Throws MethodChannelError when the host gives no list of
    // families; a failure while reading font files only ends that part.
    static QCoro::Task<QStringList> loadMacFontList();

    // Nothing to set up for the interface font on this platform.
    static QCoro::Task<> initDefaultFontFamily();
    // Applies the setting editorFontFamily: registers its font file when it names one, then sets the editor's
    // family to the entry's name and empties its fallback.
    static QCoro::Task<> initEditorFontFamily();
    // The writer's choice of an entry of the list: a font file is registered first, and one that cannot be read
    // or that the text engine refuses is not stored; a toast says so and the previous choice stays. True when
    // the entry is now the editor font.
    static QCoro::Task<bool> chooseEditorFont(QString entry);
    // Registers the font file with the text engine and makes the family name find it. Returns the family, or ""
    // when the path is empty or the file cannot be read or registered (logged). Only a regular file of at most
    // maxFontFileBytes is read.
    static QCoro::Task<QString> loadFontFromFile(QString path, QString family);
    // Lets the writer choose a .ttf file, copies it to the "font" folder of the application-support folder and
    // makes it the editor font (chooseEditorFont; a refused copy is removed again). Does nothing when the dialog
    // is cancelled or the copy fails.
    static QCoro::Task<> pickFontFile();
    // Back to the system font.
    static QCoro::Task<> resetDefaultFontFamily();

    // How many fonts this program added to the text engine (each distinct font file once).
    static int registeredFontCount();

    // Splits a stored entry into its name and, for a font file, its path. The path is absolute and the name is
    // what the font file calls itself, so either may hold ": ": the split is at the first ": " that an absolute
    // path follows, or at the first ": " when none does.
    static QPair<QString, QString> splitEntry(const QString &entry);

private:
    FontSettingUtils() = delete;
};

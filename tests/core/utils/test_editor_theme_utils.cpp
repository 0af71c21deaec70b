/*
 * Checks how editor themes and backgrounds are stored, read back and chosen by dark mode and
 * window orientation, and how layout settings turn into pixels. Each test starts from a new
 * environment in light mode with a wide window, changes settings through EditorThemeUtils or
 * directly, and compares the four stored backgrounds, read by bgOf without regard to the current
 * mode. The dark mode query, the cropper, the file dialog service and the orientation are shared
 * by the whole process, so init sets what the tests rely on and cleanup takes the hooks out again.
 */
#include "test_editor_theme_utils.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include "core/services/orientation_utils.h"
#include "core/setting/setting_editor_colors.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/image_pick_utils.h"
#include "core/utils/path_utils.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"
#include "support/recording_ui_bridge.h"
#include "support/test_env.h"

namespace {

// Answers the image dialog at once with the path given at construction, so a pick runs to its end
// without a window. The other two dialogs answer nullopt, as if nothing had been chosen.
class PickedImage final : public FileDialogService
{
public:
    explicit PickedImage(QString file)
        : m_file(std::move(file))
    { }
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openImage(QString) override { co_return QString(m_file); }
    QCoro::Task<std::optional<QString>> savePath(QString, QString, QString) override { co_return std::nullopt; }

private:
    QString m_file;
};

// Orientation is derived from a size, so the helper passes 1050 x 720 or the same size turned. The
// result stays in static state until the next call, which is why init sets it again for each test.
void setLandscape(bool landscape)
{
    OrientationUtils::updateFromSize(landscape ? QSizeF(1050, 720) : QSizeF(720, 1050));
}

// Reads one of the four stored background slots directly. EditorThemeUtils answers just for the
// current mode and orientation, so it could not show whether a write also reached a slot that
// should have stayed as it was.
QString bgOf(bool dark, bool landscape)
{
    if (dark)
        return landscape ? SettingUtils::editorLandscapeBgDark().getValue()
                         : SettingUtils::editorPortraitBgDark().getValue();
    return landscape ? SettingUtils::editorLandscapeBg().getValue() : SettingUtils::editorPortraitBg().getValue();
}

} // namespace

// The lambda reads m_dark when it is called, so a test changes the mode by assigning the member
// and need not register a new query. A wide window is the starting point; tests that read the
// current background without choosing an orientation depend on it.
void TestEditorThemeUtils::init()
{
    m_env = std::make_unique<TestEnv>();
    m_ui = std::make_unique<UiRecorder>();
    m_dark = false;
    EditorThemeUtils::setDarkModeQuery([this] { return m_dark; });
    setLandscape(true);
}

// The query holds this and a cropper may hold references to a test's local variables, so both are
// replaced by empty functions before they can outlive what they point to. The recorder and the
// environment then go in the reverse order of their creation.
void TestEditorThemeUtils::cleanup()
{
    EditorThemeUtils::setDarkModeQuery({});
    ImagePickUtils::setCropper({});
    PlatformServices::remove<FileDialogService>();
    m_ui.reset();
    m_env.reset();
}

// The background column is the portrait value. Landscape and thumb have columns of their own
// because a picture theme may use up to three different files.
void TestEditorThemeUtils::builtInThemes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isDark");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("landscape");
    QTest::addColumn<QString>("thumb");
    QTest::addColumn<quint32>("bar");
    QTest::addColumn<quint32>("border");
    QTest::addColumn<quint32>("font");

    // A colour theme has one value for portrait, landscape and thumbnail. It is the ARGB number
    // written in decimal: 4294309625 is 0xFFF5F6F9.
    const auto colour = [](const char *name, bool dark, const char *bg, quint32 bar, quint32 border, quint32 font) {
        QTest::newRow(name) << QString::fromUtf8(name) << dark << QString::fromLatin1(bg) << QString::fromLatin1(bg)
                            << QString::fromLatin1(bg) << bar << border << font;
    };
    // The flags l and t tell whether the theme has its own landscape and thumbnail files; without
    // one, the portrait file is expected again. With l false and t true, 渐变1 gives 渐变1.png for
    // landscape and 渐变1_thumb.png for the thumbnail.
    const auto picture
        = [](const char *name, bool dark, const char *file, bool l, bool t, quint32 bar, quint32 border, quint32 font) {
              const QString base = QStringLiteral("assets/papers/") + QString::fromUtf8(file);
              QTest::newRow(name) << QString::fromUtf8(name) << dark << base + QStringLiteral(".png")
                                  << base + (l ? QStringLiteral("_landscape.png") : QStringLiteral(".png"))
                                  << base + (t ? QStringLiteral("_thumb.png") : QStringLiteral(".png")) << bar << border
                                  << font;
          };
    // Opacities as alpha bytes: 0.3 -> 0x4D, 0.2 -> 0x33, 0.5 -> 0x80, 0.15 -> 0x26, 0.4 -> 0x66, 0.25 -> 0x40,
    // 0.1 -> 0x1A, 0.8 -> 0xCC, 0.6 -> 0x99.
    colour("默认", false, "4294309625", 0xFFFFFFFF, 0x05000000, 0xFF222222);
    colour("护眼", false, "4291946703", 0x4DFFFFFF, 0x05000000, 0xFF222222);
    colour("浅紫", false, "4291154164", 0x33FFFFFF, 0x05000000, 0xFF222222);
    colour("樱粉", false, "4293577168", 0x33FFFFFF, 0x05000000, 0xFF222222);
    colour("浅蓝", false, "4291226091", 0x4DFFFFFF, 0x05000000, 0xFF151A20);
    colour("淡黄", false, "4294702570", 0x80FFFFFF, 0x05000000, 0xFF222222);
    colour("古黄", false, "4293449923", 0x33FFFFFF, 0x05000000, 0xFF222222);
    picture("黄石纹", false, "黄石纹", true, true, 0x4DFFFFFF, 0x05000000, 0xFF222222);
    // Theme name and file stem differ here: 羊皮纸1 uses 羊皮纸.png, so the file cannot be derived from
    // the name.
    picture("羊皮纸1", false, "羊皮纸", true, true, 0x4DFFFFFF, 0x05000000, 0xFF222222);
    picture("羊皮纸2", false, "羊皮纸2", true, true, 0x4DFFFFFF, 0x05000000, 0xFF222222);
    picture("条纹", false, "条纹", true, true, 0x80FFFFFF, 0x05000000, 0xFF222222);
    picture("星空蓝", true, "星空蓝", true, true, 0x1A0F1941, 0x05000000, 0xFFBBBBBB);
    colour("蓝黑", true, "4280429879", 0xCC2E3A49, 0x05000000, 0xFFBBBBBB);
    colour("酷黑", true, "4279900700", 0x99333333, 0x05000000, 0xFFBBBBBB);
    // From here on the border is 0, fully transparent, while the rows above have a border with
    // alpha 0x05.
    picture("磨砂黑", true, "磨砂黑", true, false, 0x00333333, 0, 0xFFBBBBBB);
    picture("磨砂白", false, "磨砂白", true, false, 0x00FFFFFF, 0, 0xFF222222);
    picture("孤舟", false, "孤舟", true, true, 0x00FFFFFF, 0, 0xFF222222);
    picture("忆江南", false, "忆江南", true, true, 0x26FFFFFF, 0, 0xFF313125);
    picture("侠客", false, "侠客", true, true, 0x26FFFFFF, 0, 0xFF222222);
    picture("油纸伞", false, "油纸伞", true, true, 0x33FFFFFF, 0, 0xFF222222);
    picture("渐变1", false, "渐变1", false, true, 0x4DFFFFFF, 0, 0xFF000000);
    picture("渐变2", false, "渐变2", false, true, 0x33FFFFFF, 0, 0xFF000000);
    picture("薄雾", false, "薄雾", true, true, 0x66FFFFFF, 0, 0xFF000000);
    picture("落花", false, "落花", true, true, 0x33FFFFFF, 0, 0xFF000000);
    picture("落雪", false, "落雪", true, true, 0x66FFFFFF, 0, 0xFF000000);
    picture("晴空", false, "晴空", true, true, 0x26FFFFFF, 0, 0xFF222222);
    picture("丛林", false, "丛林", true, true, 0x4DFFFFFF, 0, 0xFF222222);
    picture("植物", false, "植物", true, true, 0x33FFFFFF, 0, 0xFF222222);
    picture("猫咪", false, "猫咪", true, true, 0x40FFFFFF, 0, 0xFF222222);
    picture("怪兽", false, "怪兽", true, true, 0x40FFFFFF, 0, 0xFF222222);
    picture("远山", false, "远山", true, true, 0x4DFFFFFF, 0, 0xFF222222);
    picture("沙滩", false, "沙滩", true, true, 0x33FFFFFF, 0, 0xFF473E0F);
    picture("云朵", false, "云朵", true, true, 0x26FFFFFF, 0, 0xFF000000);
    picture("竹叶", false, "竹叶", true, true, 0x00FFFFFF, 0, 0xFF000000);
    picture("地图", false, "地图", true, true, 0x40FFFFFF, 0, 0xFF000000);
}

// Every built-in theme, in list order, with the values setTheme stores.
void TestEditorThemeUtils::builtInThemes()
{
    QFETCH(QString, name);
    QFETCH(bool, isDark);
    QFETCH(QString, background);
    QFETCH(QString, landscape);
    QFETCH(QString, thumb);
    QFETCH(quint32, bar);
    QFETCH(quint32, border);
    QFETCH(quint32, font);

    const QList<EditorTheme> &themes = EditorThemeUtils::editorThemes();
    // The table has 35 rows with distinct names, so a theme added to the list without a row makes
    // this comparison fail.
    QCOMPARE(themes.size(), 35);
    // Finds the theme by name, not by row number, so the order of the table is free. A name that
    // is not in the list gives -1, and the check below stops the test before at(row) would be
    // called with it.
    const int row = QTest::currentDataTag() ? [&] {
        for (int i = 0; i < themes.size(); ++i) {
            if (themes.at(i).name == name)
                return i;
        }
        return -1;
    }()
                                            : -1;
    QVERIFY2(row >= 0, qPrintable(name));
    const EditorTheme &theme = themes.at(row);
    QCOMPARE(theme.isDark, isDark);
    QCOMPARE(theme.background, background);
    QCOMPARE(theme.getBackgroundLandscape(), landscape);
    QCOMPARE(theme.getThumb(), thumb);
    QCOMPARE(theme.barColor, bar);
    QCOMPARE(theme.borderColor, border);
    QCOMPARE(theme.fontColor, font);

    // The query answers with the theme's own mode here; setThemeWritesItsOwnMode covers a dark
    // theme applied while the query says light.
    m_dark = isDark;
    await(EditorThemeUtils::setTheme(theme));
    QCOMPARE(bgOf(isDark, false), background);
    QCOMPARE(bgOf(isDark, true), landscape);
    // The cast brings the stored value to the 32-bit type of the column, so that both sides of the
    // comparison have the same type.
    QCOMPARE(
        quint32((isDark ? SettingUtils::editorFontColorDark() : SettingUtils::editorFontColor()).getValue()), font);
    QCOMPARE(quint32(SettingEditorBarColor::setting(isDark).getValue()), bar);
    QCOMPARE(quint32(SettingEditorBorderColor::setting(isDark).getValue()), border);
    // The list order is the panels' order: the two default themes stand at 1 and 14.
    QCOMPARE(themes.at(0), EditorThemeUtils::defTheme());
    QCOMPARE(themes.at(13), EditorThemeUtils::defDarkTheme());
}

// The kind travels as an int, which QTest can store and print without further declarations. The
// argb column is 0 for the rows that are not colours.
void TestEditorThemeUtils::backgroundValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("argb");

    const int color = int(EditorBgValue::Kind::Color);
    const int asset = int(EditorBgValue::Kind::Asset);
    const int file = int(EditorBgValue::Kind::File);
    const int invalid = int(EditorBgValue::Kind::Invalid);
    QTest::newRow("colour") << "4294309625" << color << 0xFFF5F6F9u;
    // White space around the number is ignored, here a leading space and a trailing line break.
    QTest::newRow("trimmed colour") << " 4279900700\n" << color << 0xFF1A1A1Cu;
    // Fully transparent black is a valid colour, so argb being 0 does not mean that the text was
    // unusable; the kind has to be asked.
    QTest::newRow("zero") << "0" << color << 0u;
    QTest::newRow("largest") << "4294967295" << color << 0xFFFFFFFFu;
    // One more than the largest 32-bit value. It must be refused, not wrapped around to 0, which
    // would pass for the transparent colour above.
    QTest::newRow("above 32 bits") << "4294967296" << invalid << 0u;
    // A colour is written with decimal digits alone: a fraction, an exponent, a sign or a hex
    // prefix makes the text invalid, even where its value would fit into 32 bits, as 1e9 does.
    QTest::newRow("fraction") << "1.5" << invalid << 0u;
    QTest::newRow("exponent") << "1e9" << invalid << 0u;
    QTest::newRow("negative") << "-1" << invalid << 0u;
    QTest::newRow("hex") << "0xFF" << invalid << 0u;
    QTest::newRow("empty") << "" << invalid << 0u;
    QTest::newRow("garbage") << "蓝色" << invalid << 0u;
    // A relative path counts as a picture when it starts with assets/. The same folder written as
    // a resource path with a leading colon is invalid too.
    QTest::newRow("relative path") << "papers/a.png" << invalid << 0u;
    QTest::newRow("resource path") << ":/assets/papers/a.png" << invalid << 0u;
    QTest::newRow("asset") << "assets/papers/条纹.png" << asset << 0u;
    // An absolute path is taken as a picked file. The test creates no such file.
    QTest::newRow("picked file") << "/home/a/editor_bg/0123.jpg" << file << 0u;
}

void TestEditorThemeUtils::backgroundValues()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(quint32, argb);

    const EditorBgValue value = EditorBgValue::parse(text);
    QCOMPARE(int(value.kind), kind);
    // Compared for every kind, so pictures and invalid texts must leave argb at 0. The path is
    // compared for pictures alone.
    QCOMPARE(value.argb, argb);
    if (value.isPicture())
        QCOMPARE(value.path, text);
}

void TestEditorThemeUtils::backgroundPerModeAndOrientation_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<quint32>("background");
    QTest::addColumn<quint32>("font");

    // These defaults are not those of the theme 默认: that theme stores the font colour 0xFF222222
    // and the same background for both orientations, while a light portrait window starts out
    // white.
    QTest::newRow("light, wide window") << false << true << 0xFFF5F6F9u << 0xFF1A1A1Cu;
    QTest::newRow("light, tall window") << false << false << 0xFFFFFFFFu << 0xFF1A1A1Cu;
    QTest::newRow("dark, wide window") << true << true << 0xFF1A1A1Cu << 0xFFBBBBBBu;
    QTest::newRow("dark, tall window") << true << false << 0xFF1A1A1Cu << 0xFFBBBBBBu;
}

// A fresh installation's look.
void TestEditorThemeUtils::backgroundPerModeAndOrientation()
{
    QFETCH(bool, dark);
    QFETCH(bool, landscape);
    QFETCH(quint32, background);
    QFETCH(quint32, font);

    m_dark = dark;
    setLandscape(landscape);
    // The text form is the decimal number, so 0xFFF5F6F9 is expected as "4294309625"; the parsed
    // form next to it must give the same colour.
    QCOMPARE(EditorThemeUtils::getEditorBg(), QString::number(background));
    QCOMPARE(EditorThemeUtils::getEditorBgValue().argb, background);
    QCOMPARE(EditorThemeUtils::getEditorFontColor(), font);
}

// After init the mode is light and the window wide, so the light landscape slot is the one being
// read. Neither text parses as a colour or a picture, and the slot's own default has to appear in
// its place.
void TestEditorThemeUtils::unusableStoredBackgroundReadsAsDefault()
{
    await(SettingUtils::editorLandscapeBg().setValue(QStringLiteral("1.5")));
    const EditorBgValue value = EditorThemeUtils::getEditorBgValue();
    QVERIFY(value.isColor());
    QCOMPARE(value.argb, 0xFFF5F6F9u);
    // Read as a floating-point number this would be 1000000000, which fits into 32 bits and would
    // show as a colour. The default proves that the text is not read that way.
    await(SettingUtils::editorLandscapeBg().setValue(QStringLiteral("1e9")));
    QCOMPARE(EditorThemeUtils::getEditorBgValue().argb, 0xFFF5F6F9u);
}

// Applying a theme also sets the theme mode to the theme's own. A toast is expected when the mode
// was following the system, and none when it was already fixed, even if the theme changes it from
// light to dark.
void TestEditorThemeUtils::setThemeWritesItsOwnMode_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("modeBefore");
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<int>("modeAfter");

    // The recorder logs a call as its kind, a colon and the text, so the expected entry is put
    // together in the same form.
    const QString toast = QStringLiteral("toastLong:") + QString::fromUtf8(EditorThemeUtils::modeToast);
    QTest::newRow("dark theme while following the system")
        << "磨砂黑" << int(ThemeMode::System) << QStringList{toast} << int(ThemeMode::Dark);
    QTest::newRow("dark theme in light mode")
        << "磨砂黑" << int(ThemeMode::Light) << QStringList{} << int(ThemeMode::Dark);
    QTest::newRow("light theme in light mode")
        << "护眼" << int(ThemeMode::Light) << QStringList{} << int(ThemeMode::Light);
}

void TestEditorThemeUtils::setThemeWritesItsOwnMode()
{
    QFETCH(QString, theme);
    QFETCH(int, modeBefore);
    QFETCH(QStringList, toasts);
    QFETCH(int, modeAfter);

    await(SettingUtils::themeMode().setValue(ThemeMode(modeBefore)));
    // Taken before the theme is applied, to show afterwards that a dark theme has left the light
    // slots alone.
    const QString lightBefore = bgOf(false, true);
    const qint64 lightFont = SettingUtils::editorFontColor().getValue();
    // If no theme had the name, nothing would be applied, and the comparisons below would fail
    // because the settings still held their earlier values.
    for (const EditorTheme &t : EditorThemeUtils::editorThemes()) {
        if (t.name == theme)
            await(EditorThemeUtils::setTheme(t));
    }
    // The whole log is compared, so an unexpected message fails the test as well as a missing one.
    QCOMPARE(m_ui->bridge().log, toasts);
    QCOMPARE(int(SettingUtils::themeMode().getValue()), modeAfter);
    if (theme == QStringLiteral("磨砂黑")) {
        QCOMPARE(bgOf(true, false), QStringLiteral("assets/papers/磨砂黑.png"));
        QCOMPARE(bgOf(true, true), QStringLiteral("assets/papers/磨砂黑_landscape.png"));
        QCOMPARE(quint32(SettingUtils::editorFontColorDark().getValue()), 0xFFBBBBBBu);
        // fromRgba keeps the alpha byte, here 0. The QColor constructor that takes a QRgb ignores
        // it and would give an opaque grey.
        QCOMPARE(SettingEditorBarColor::getValue(true), QColor::fromRgba(0x00333333));
        QCOMPARE(SettingEditorBorderColor::getValue(true).alpha(), 0);
        QCOMPARE(bgOf(false, true), lightBefore);
        QCOMPARE(SettingUtils::editorFontColor().getValue(), lightFont);
    } else {
        QCOMPARE(bgOf(false, true), QStringLiteral("4291946703"));
    }
}

// setEditorBg takes one value and stores it for both orientations of the current mode. The light
// slots must still hold their defaults, 0xFFFFFFFF for portrait and 0xFFF5F6F9 for landscape.
void TestEditorThemeUtils::setEditorBgKeepsTheOtherMode()
{
    m_dark = true;
    await(EditorThemeUtils::setEditorBg(QStringLiteral("assets/papers/inner/01.png")));
    QCOMPARE(bgOf(true, false), QStringLiteral("assets/papers/inner/01.png"));
    QCOMPARE(bgOf(true, true), QStringLiteral("assets/papers/inner/01.png"));
    QCOMPARE(bgOf(false, false), QStringLiteral("4294967295"));
    QCOMPARE(bgOf(false, true), QStringLiteral("4294309625"));
    // The text colour and the effect stay.
    QCOMPARE(quint32(SettingUtils::editorFontColorDark().getValue()), 0xFFBBBBBBu);
    QCOMPARE(SettingUtils::editorBgEffects().getValue(), QStringLiteral("原图"));
}

// Follows a pick from end to end: the dialog gives the source path, the cropper is asked with the
// window size and returns a file, that file is copied into editor_bg, and the path of the copy is
// stored for both light orientations.
void TestEditorThemeUtils::pickedPictureIsCopiedIntoEditorBg()
{
    const QString source = QDir(m_env->root()).filePath(QStringLiteral("tmp/picked.png"));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(source));
    PlatformServices::put<FileDialogService>(std::make_shared<PickedImage>(source));
    QSize asked;
    // Returns the picture uncropped and notes the requested size. The closure refers to a local
    // variable and stays registered until cleanup, so nothing may call it after this function has
    // returned.
    ImagePickUtils::setCropper([&asked](int w, int h, QString file) -> QCoro::Task<std::optional<QString>> {
        asked = QSize(w, h);
        co_return file;
    });
    await(EditorThemeUtils::pickEditorImageBg(QSize(1050, 720)));
    QCOMPARE(asked, QSize(1050, 720));
    // The stored path is absolute and is made relative to appDir for the check. The copy gets a
    // name of 32 hex digits and the ending .jpg, although the picked file was a PNG, so the name
    // cannot come from the source.
    const QString stored = bgOf(false, true);
    QCOMPARE(bgOf(false, false), stored);
    const QRegularExpression name(QStringLiteral("^editor_bg/[0-9a-f]{32}\\.jpg$"));
    QVERIFY2(name.match(QDir(PathUtils::appDir()).relativeFilePath(stored)).hasMatch(), qPrintable(stored));
    QVERIFY(QFile::exists(stored));
    QVERIFY(EditorBgValue::parse(stored).kind == EditorBgValue::Kind::File);
}

// Dialog and cropper both answer with paths that do not exist, so the pick gets as far as the copy
// and fails there. The settings must keep their defaults and must not point to a file that was
// never written.
void TestEditorThemeUtils::failedCopyChangesNothing()
{
    PlatformServices::put<FileDialogService>(std::make_shared<PickedImage>(QStringLiteral("/nowhere/picked.png")));
    ImagePickUtils::setCropper([](int, int, QString) -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("/nowhere/cropped.jpg");
    });
    await(EditorThemeUtils::pickEditorImageBg(QSize(1050, 720)));
    QCOMPARE(bgOf(false, true), QStringLiteral("4294309625"));
    QCOMPARE(bgOf(false, false), QStringLiteral("4294967295"));
    // The folder may have been created before the copy failed, so an empty editor_bg is accepted;
    // a leftover .jpg is not.
    QVERIFY(!QDir(PathUtils::appDir()).exists(QStringLiteral("editor_bg"))
        || QDir(PathUtils::appDir()).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty());
}

void TestEditorThemeUtils::layoutValues()
{
    QCOMPARE(SettingEditorLayout::letterSpacingOf(8), 0.6);
    QCOMPARE(SettingEditorLayout::letterSpacingOf(0), -1.0);
    QCOMPARE(SettingEditorLayout::letterSpacingOf(5), 0.0);
    QCOMPARE(SettingEditorLayout::letterSpacingOf(50), 9.0);
    QCOMPARE(SettingEditorLayout::lineHeightFactorOf(18), 1.72);
    QCOMPARE(SettingEditorLayout::lineHeightFactorOf(0), 1.0);
    QCOMPARE(SettingEditorLayout::lineHeightFactorOf(50), 3.0);
    // With nothing stored, the getters must give the same results as steps 8 and 18 and a centred
    // title.
    QCOMPARE(SettingEditorLayout::letterSpacing(), 0.6);
    QCOMPARE(SettingEditorLayout::lineHeightFactor(), 1.72);
    QCOMPARE(SettingEditorLayout::titleAlignment(), std::optional<Qt::Alignment>(Qt::AlignHCenter));
    QCOMPARE(
        SettingEditorLayout::titleAlignmentOf(LayoutTitleAlign::Left), std::optional<Qt::Alignment>(Qt::AlignLeft));
    QCOMPARE(
        SettingEditorLayout::titleAlignmentOf(LayoutTitleAlign::Right), std::optional<Qt::Alignment>(Qt::AlignRight));
    // A hidden title has no alignment, and nullopt is how a caller learns that.
    QVERIFY(!SettingEditorLayout::titleAlignmentOf(LayoutTitleAlign::Hide));
    await(SettingEditorLayoutBottomSafeDistance::setValue(0.8));
    await(SettingEditorTitleBarType::setValue(EditorTitleBarType::LabelAndIcon));
    // The distance is a share of the height left after 118 is taken off: 0.8 * 602 = 481.6. A
    // share of 0 gives 0 whatever the height.
    QCOMPARE(SettingEditorLayoutBottomSafeDistance::getRealValue(720), 0.8 * (720 - 118));
    await(SettingEditorLayoutBottomSafeDistance::setValue(0));
    QCOMPARE(SettingEditorLayoutBottomSafeDistance::getRealValue(720), 0.0);
}

// The padding is a percentage of the window, not of the text area; the left margin is 0.6 of that
// length and the right one 0.5. When the two leave too little text, both shrink by the same factor
// and keep their ratio: 210 and 175 become about 76.4 and 63.6, together 140.
void TestEditorThemeUtils::marginsLeaveRoomForText_data()
{
    QTest::addColumn<qint64>("padding");
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");

    // 4 % of 1000 is 40, so the margins are 24 and 20. The area keeps 556 px, far above the
    // minimum, and nothing is shrunk.
    QTest::newRow("default, wide") << qint64(4) << 1000.0 << 600.0 << 24.0 << 20.0;
    QTest::newRow("none") << qint64(0) << 1000.0 << 600.0 << 0.0 << 0.0;
    // 50 % of a 700 px window: 210 + 175 would leave 300 - 385 < 0 px of text; shrunk to leave 160.
    QTest::newRow("widest, narrow window with both areas")
        << qint64(50) << 700.0 << 300.0 << 140.0 * 210 / 385 << 140.0 * 175 / 385;
    // An area narrower than the minimum keeps no margin at all.
    QTest::newRow("area narrower than the minimum") << qint64(10) << 700.0 << 120.0 << 0.0 << 0.0;
}

void TestEditorThemeUtils::marginsLeaveRoomForText()
{
    QFETCH(qint64, padding);
    QFETCH(double, window);
    QFETCH(double, area);
    QFETCH(double, left);
    QFETCH(double, right);

    await(SettingEditorLayoutHorizontalPadding::setValue(padding));
    const auto [l, r] = SettingEditorLayoutHorizontalPadding::getMargins(window, area);
    QCOMPARE(l, left);
    QCOMPARE(r, right);
    // The text keeps the minimum width or, in an area narrower than that, the whole area. The
    // small tolerance absorbs rounding, since the shrunk margins are fractions whose sum may miss
    // 140 by a last digit.
    QVERIFY(area - l - r >= qMin(area, SettingEditorLayoutHorizontalPadding::minTextWidth) - 1e-9);
}

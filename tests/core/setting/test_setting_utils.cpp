/*
 * Checks the application's settings against the preference file: their keys, kinds, defaults,
 * stored form, ranges and change signals. A table of rows drives the main test, each row
 * describing one setting and carrying functions that write another value and read it back.
 * Elsewhere tests put raw values into the store, call reopen to read the file and the settings
 * anew, and compare what the getters show. The settings are shared objects reached by reference,
 * so each test gets a new environment and tests that write rely on it.
 */
#include "test_setting_utils.h"

#include <functional>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "core/enums/editor_title_bar_type.h"
#include "core/enums/paragraph_options.h"
#include "core/setting/setting_editor_colors.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/sp_error.h"
#include "pref_file.h"

namespace {

// One setting in a form without its type, so settings of different value types fit in one list.
// The facts are taken when the row is built; the functions run later, once the untouched state has
// been checked.
struct Row
{
    QString member;
    QString key;    // the key the setting claims
    QString kind;   // the kind tag its writes leave in the file
    bool isDefault; // it reads its default on an empty store
    std::function<void()> writeOther;
    QJsonValue storedOther; // what writeOther leaves in the file
    std::function<bool()> readsOther;
};

// The kind tag expected beside a stored value. Types not named here count as "string", so a
// setting of a new value type with its own tag needs a branch.
template <typename T> QString kindOf()
{
    if constexpr (std::is_same_v<T, qint64>)
        return QStringLiteral("int");
    else if constexpr (std::is_same_v<T, double>)
        return QStringLiteral("double");
    else if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("bool");
    else
        return QStringLiteral("string");
}

// The JSON value expected in the file. Integers are written as decimal text, so 30 becomes "30";
// doubles, booleans and texts stay as they are.
template <typename T> QJsonValue storedForm(const T &v)
{
    if constexpr (std::is_same_v<T, qint64>)
        return QString::number(v);
    else
        return QJsonValue(v);
}

// D is deduced apart from T so that a plain literal will do: 18 and 30 are ints and are converted
// to the qint64 of the setting. The default is compared right here, so a row has to be built
// before anything is written. Both the value shown and defValue must match it.
template <typename T, typename D> Row row(const char *member, ValueSetting<T> &s, D def, D other)
{
    const T d = T(def);
    const T o = T(other);
    // The setting is captured by reference, as it lives on after this call, but the value by copy,
    // because o is gone when the functions run.
    return {QString::fromLatin1(member), s.key(), kindOf<T>(), s.getValue() == d && s.defValue() == d,
        [&s, o] { await(s.setValue(o)); }, storedForm(o), [&s, o] { return s.getValue() == o; }};
}

// For settings that hold an enum member. The stored text is passed in by hand instead of being
// taken from the enum's own conversion, so a change to that conversion shows up as a failure.
template <typename E> Row row(const char *member, Setting<E> &s, E def, E other, const char *otherText)
{
    return {QString::fromLatin1(member), s.key(), QStringLiteral("string"), s.getValue() == def,
        [&s, other] { await(s.setValue(other)); }, QString::fromUtf8(otherText),
        [&s, other] { return s.getValue() == other; }};
}

} // namespace

void TestSettingUtils::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestSettingUtils::cleanup()
{
    m_env.reset();
}

// Goes through the table in three passes: first keys and defaults on an empty store, then a write
// to each setting, then the file and the values after a restart. The passes depend on this order,
// since the first needs a store nobody has written to.
void TestSettingUtils::everySettingHasItsKeyKindAndDefault()
{
    using S = SettingUtils;
    // The named constants must agree with the defaults in the table, 16.0 and 8.
    QCOMPARE(S::defEditorFontSize, 16.0);
    QCOMPARE(S::defEditorLayoutFontSpacing, qint64(8));

    // Expected key of each row (the name given as the member unless the row says otherwise).
    const QList<std::pair<Row, QString>> rows{
        {row("editorFontSize", S::editorFontSize(), 16.0, 20.5), {}},
        {row("editorFontFamily", S::editorFontFamily(), QString(), QStringLiteral("思源宋体: /f/a.ttf")), {}},
        {row("editorFontItalic", S::editorFontItalic(), false, true), {}},
        {row("editorFontUnderline", S::editorFontUnderline(), false, true), {}},
        {row("ovFontWeight", S::ovFontWeight(), OvFontWeight::Normal, OvFontWeight::SlightlyBold, "slightlyBold"), {}},
        {row("editorFontColor", S::editorFontColor(), 0xFF1A1A1Cll, 0xFF00FF00ll), {}},
        {row("editorFontColorDark", S::editorFontColorDark(), 0xFFBBBBBBll, 0x80FFFFFFll), {}},
        {row("editorLayoutRowSpacing", S::editorLayoutRowSpacing(), 18, 30), QStringLiteral("editorLayoutLineSpacing")},
        {row("editorLayoutFontSpacing", S::editorLayoutFontSpacing(), 8, 0), {}},
        {row("editorLayoutTitleAlign", S::editorLayoutTitleAlign(), LayoutTitleAlign::Center, LayoutTitleAlign::Hide,
             "hide"),
            {}},
        {row("editorLayoutTransparentTitleBar", S::editorLayoutTransparentTitleBar(), true, false), {}},
        {row("editorLayoutBottomInfoBar", S::editorLayoutBottomInfoBar(), true, false), {}},
        {row("editorRowLineShow", S::editorRowLineShow(), false, true), {}},
        {row("editorRowLineCenter", S::editorRowLineCenter(), true, false), {}},
        {row("editorRowLineDash", S::editorRowLineDash(), false, true), {}},
        {row("editorRowLineWidth", S::editorRowLineWidth(), 2, 10), {}},
        {row("editorRowLineOpacity", S::editorRowLineOpacity(), 0.3, 1.0), {}},
        {row("editorPortraitBg", S::editorPortraitBg(), QStringLiteral("4294967295"), QStringLiteral("/bg/a.jpg")), {}},
        {row("editorLandscapeBg", S::editorLandscapeBg(), QStringLiteral("4294309625"), QStringLiteral("1")), {}},
        {row("editorPortraitBgDark", S::editorPortraitBgDark(), QStringLiteral("4279900700"), QStringLiteral("0")), {}},
        {row("editorLandscapeBgDark", S::editorLandscapeBgDark(), QStringLiteral("4279900700"), QStringLiteral("2")),
            {}},
        {row("editorBgEffects", S::editorBgEffects(), QStringLiteral("原图"), QStringLiteral("毛玻璃·暗")), {}},
        {row("editorRightAreaType", S::editorRightAreaType(), EditorRightAreaType::Hide, EditorRightAreaType::History,
             "history"),
            {}},
        {row("isShowQuickInputBar", S::isShowQuickInputBar(), true, false), {}},
        {row("isTwinSymbol", S::isTwinSymbol(), false, true), {}},
        {row("isForceFullSpace", S::isForceFullSpace(), true, false), {}},
        {row("isClearExtraSpace", S::isClearExtraSpace(), true, false), {}},
        {row("paragraphIndent", S::paragraphIndent(), QStringLiteral("two"), QStringLiteral("not")), {}},
        {row("paragraphLine", S::paragraphLine(), QStringLiteral("one"), QStringLiteral("zero")), {}},
        {row("openMoveToBottom", S::openMoveToBottom(), false, true), {}},
        {row("showEditorSyncButton", S::showEditorSyncButton(), false, true), {}},
        {row("isOnlyTextMode", S::isOnlyTextMode(), false, true), {}},
        {row("isCatalogReverse", S::isCatalogReverse(), false, true), {}},
        {row("shelfMode", S::shelfMode(), QStringLiteral("grid"), QStringLiteral("classics")), {}},
        {row("isShowFlag", S::isShowFlag(), true, false), {}},
        {row("isFlagFollowTheme", S::isFlagFollowTheme(), true, false), {}},
        {row("isShowShadow", S::isShowShadow(), true, false), {}},
        {row("readerStyle", S::readerStyle(), ReaderStyle::Parchment, ReaderStyle::Eye, "eye"), {}},
        {row("readerFontSize", S::readerFontSize(), 17.0, 30.0), {}},
        {row("readerRowSpacing", S::readerRowSpacing(), 18, 5), {}},
        {row("isReaderDarkMode", S::isReaderDarkMode(), false, true), {}},
        {row("lockPassword", S::lockPassword(), QString(), QStringLiteral("salt$digest")), {}},
        {row("lockApplyCloseTime", S::lockApplyCloseTime(), -1ll, 1700000000000ll), {}},
        {row("isAgreeAgreement", S::isAgreeAgreement(), false, true), {}},
        {row("orientationMode", S::orientationMode(), QStringLiteral("portrait"), QStringLiteral("system")), {}},
        {row("loginTipCloseTime", S::loginTipCloseTime(), 0ll, 1700000000001ll), {}},
        // The editor screen's own settings.
        {row("SettingEditorBarColor", SettingEditorBarColor::setting(false), 0xFFFFFFFFll, 0xFF123456ll), {}},
        {row("SettingEditorBarColorDark", SettingEditorBarColor::setting(true), 0x99333333ll, 0x10333333ll), {}},
        {row("SettingEditorBorderColor", SettingEditorBorderColor::setting(false), 0x05000000ll, 0x0A000000ll), {}},
        {row("SettingEditorBorderColorDark", SettingEditorBorderColor::setting(true), 0x05000000ll, 0x0B000000ll), {}},
        {row("SettingEditorBar_leftAreaWidth", SettingEditorBar::leftAreaWidth(), 210.0, 300.0), {}},
        {row("SettingEditorBar_rightAreaWidth", SettingEditorBar::rightAreaWidth(), 210.0, 500.0), {}},
        {row("SettingEditorLayoutHorizontalPadding", SettingEditorLayoutHorizontalPadding::setting(), 4, 50),
            QStringLiteral("editorLayoutHorizontalPadding")},
        {row("SettingEditorLayoutBottomSafeDistance", SettingEditorLayoutBottomSafeDistance::setting(), 0.25, 0.8),
            QStringLiteral("settingEditorLayoutBottomSafeDistance")},
        {row("SettingEditorTitleBarType", SettingEditorTitleBarType::setting(), EditorTitleBarType::LabelAndIcon,
             EditorTitleBarType::OnlyIcon, "onlyIcon"),
            {}},
    };
    // A new setting needs both a row and a new count here.
    QCOMPARE(rows.size(), 46 + 9); // every setting of the table but themeMode (tested on its own), and the editor's

    QVERIFY2(!QFile::exists(SpUtils::filePath()), "reading settings writes nothing");
    // Two settings under one key would overwrite each other, so each key may occur once.
    QSet<QString> keys;
    for (const auto &[r, keyOverride] : rows) {
        const QString key = keyOverride.isEmpty() ? r.member : keyOverride;
        QVERIFY2(r.key == key, qPrintable(r.member + QStringLiteral(": key ") + r.key));
        QVERIFY2(r.isDefault, qPrintable(r.member + QStringLiteral(": default")));
        QVERIFY2(!keys.contains(key), qPrintable(r.member + QStringLiteral(": key used twice")));
        keys.insert(key);
    }
    // Checked again before the first write, so a file seen later comes from the writes below.
    QVERIFY(!QFile::exists(SpUtils::filePath()));

    // Writes each setting before the file is looked at, so a write that damages another entry is
    // noticed as well.
    for (const auto &[r, keyOverride] : rows) {
        r.writeOther();
        QVERIFY2(r.readsOther(), qPrintable(r.member + QStringLiteral(": new value not shown")));
    }
    const QJsonObject file = prefFile();
    // One entry for each row and no more: a stray key or a lost entry changes the size.
    QCOMPARE(file.size(), rows.size());
    // From here on the values come from the file and not from what the setters left in memory.
    reopen();
    for (const auto &[r, keyOverride] : rows) {
        const QString key = keyOverride.isEmpty() ? r.member : keyOverride;
        // Compares kind and value together: for editorRowLineWidth the entry must be "t" with
        // "int" and "v" with the text "10". On a mismatch the message shows the entry found.
        QVERIFY2(file.value(key) == entry(qPrintable(r.kind), r.storedOther),
            qPrintable(r.member + QStringLiteral(": stored as ")
                + QString::fromUtf8(QJsonDocument(file.value(key).toObject()).toJson())));
        QVERIFY2(r.readsOther(), qPrintable(r.member + QStringLiteral(": lost across a restart")));
    }
}

namespace {

// Compares texts and labels in member order, so reordering an enum fails too, and checks that each
// text parses back to its member. A failing QCOMPARE returns from this helper only: the test
// counts as failed, but the caller goes on with the next enum.
template <typename E> void compareTexts(const QStringList &stored, const QStringList &labels)
{
    QStringList actualStored, actualLabels;
    for (const E m : EnumUtils::members<E>()) {
        actualStored << EnumUtils::toText(m);
        actualLabels << EnumUtils::label(m);
        QCOMPARE(EnumUtils::parse<E>(EnumUtils::toText(m)), std::optional<E>(m));
    }
    QCOMPARE(actualStored, stored);
    QCOMPARE(actualLabels, labels);
}

} // namespace

void TestSettingUtils::enumerationTexts()
{
    compareTexts<OvFontWeight>({"slightlyThin", "normal", "slightlyBold", "bold"}, {"略细", "常规", "略粗", "粗体"});
    compareTexts<LayoutTitleAlign>({"left", "center", "right", "hide"}, {"居左", "居中", "居右", "隐藏"});
    compareTexts<EditorTitleBarType>({"labelAndIcon", "onlyIcon", "onlyLabel"}, {"图标+标题", "仅图标", "仅标题"});
    compareTexts<ReaderStyle>(
        {"editor", "white", "eye", "pink", "parchment"}, {"编辑器", "纯白", "护眼", "粉色", "羊皮纸"});
    // The first member is stored as an empty text, so here an empty text is a known value. These
    // members have no labels, hence seven empty ones.
    compareTexts<EditorRightAreaType>(
        {"", "theme", "font", "layout", "line", "history", "more"}, {"", "", "", "", "", "", ""});
    compareTexts<ThemeMode>({"system", "light", "dark"}, {"", "", ""});
    // Parsing is case-sensitive: "eye" is a member, "Eye" gives nothing.
    QCOMPARE(EnumUtils::parse<ReaderStyle>(QStringLiteral("Eye")), std::nullopt);

    // The paragraph options are plain texts instead of an enum, so the order of the list and the
    // label of each entry are compared by hand.
    QCOMPARE(ParagraphIndent::getList(), (QStringList{"zero", "two", "not"}));
    QCOMPARE(ParagraphLine::getList(), (QStringList{"zero", "one", "not"}));
    QStringList indentLabels, lineLabels;
    for (const QString &v : ParagraphIndent::getList())
        indentLabels << ParagraphIndent::label(v);
    for (const QString &v : ParagraphLine::getList())
        lineLabels << ParagraphLine::label(v);
    QCOMPARE(indentLabels, (QStringList{"缩进0字符", "缩进2字符", "不处理缩进"}));
    QCOMPARE(lineLabels, (QStringList{"无空行", "空一行", "不处理空行"}));

    // A background comes in three forms: empty for the editor style, a number written as text, or
    // the path of an image.
    QCOMPARE(ReaderStyles::background(ReaderStyle::Editor), QString());
    QCOMPARE(ReaderStyles::background(ReaderStyle::Eye), QStringLiteral("4291946704"));
    QCOMPARE(ReaderStyles::background(ReaderStyle::Parchment), QStringLiteral("assets/papers/羊皮纸.png"));
    // -1 marks the style without a text colour of its own. It cannot be mistaken for a colour,
    // since 0xFF703040 is held as a positive qint64.
    QCOMPARE(ReaderStyles::textColor(ReaderStyle::Editor), qint64(-1));
    QCOMPARE(ReaderStyles::textColor(ReaderStyle::Pink), qint64(0xFF703040));
}

// Pairs a stored text with the text of the member that should be read. Known texts come back as
// they are; others give the default of that setting.
void TestSettingUtils::unknownStoredTextReadsAsDefaultAndStays_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("reads"); // stored text of the member read

    QTest::newRow("font weight unknown") << "ovFontWeight"
                                         << "heavy"
                                         << "normal";
    // Differs from the known text "bold" only in its capital letter, which is enough to make it
    // unknown.
    QTest::newRow("font weight other case") << "ovFontWeight"
                                            << "Bold"
                                            << "normal";
    QTest::newRow("font weight known") << "ovFontWeight"
                                       << "bold"
                                       << "bold";
    QTest::newRow("title align unknown") << "editorLayoutTitleAlign"
                                         << "middle"
                                         << "center";
    QTest::newRow("title align known") << "editorLayoutTitleAlign"
                                       << "right"
                                       << "right";
    // "hide" looks valid but is not a stored text of this enum, whose hidden state is the empty
    // text; it therefore reads as the default, which is that same empty text.
    QTest::newRow("right area unknown") << "editorRightAreaType"
                                        << "hide"
                                        << "";
    QTest::newRow("right area known") << "editorRightAreaType"
                                      << "font"
                                      << "font";
    QTest::newRow("right area empty") << "editorRightAreaType"
                                      << ""
                                      << "";
    // An empty text is unknown for this enum, unlike for the right area, and so gives parchment.
    QTest::newRow("reader style unknown") << "readerStyle"
                                          << ""
                                          << "parchment";
    QTest::newRow("reader style known") << "readerStyle"
                                        << "white"
                                        << "white";
    QTest::newRow("title bar unknown") << "SettingEditorTitleBarType"
                                       << "iconOnly"
                                       << "labelAndIcon";
    QTest::newRow("title bar known") << "SettingEditorTitleBarType"
                                     << "onlyLabel"
                                     << "onlyLabel";
}

void TestSettingUtils::unknownStoredTextReadsAsDefaultAndStays()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, reads);

    // Goes round the setting's own setter, which takes only enum members and could not produce an
    // unknown text.
    await(SpUtils::putString(key, stored));
    reopen();
    // One reader for each key in the table above, each giving the stored text of the member it
    // reads. A row with a new key needs an entry here, or the call below would run an empty
    // function.
    const QMap<QString, std::function<QString()>> read{
        {"ovFontWeight", [] { return EnumUtils::toText(SettingUtils::ovFontWeight().getValue()); }},
        {"editorLayoutTitleAlign", [] { return EnumUtils::toText(SettingUtils::editorLayoutTitleAlign().getValue()); }},
        {"editorRightAreaType", [] { return EnumUtils::toText(SettingUtils::editorRightAreaType().getValue()); }},
        {"readerStyle", [] { return EnumUtils::toText(SettingUtils::readerStyle().getValue()); }},
        {"SettingEditorTitleBarType", [] { return EnumUtils::toText(SettingEditorTitleBarType::getValue()); }},
    };
    QCOMPARE(read[key](), reads);
    // Falling back to the default must not write it back: the file keeps the text that was not
    // understood.
    QCOMPARE(prefFile().value(key), QJsonValue(entry("string", stored)));
}

// This setting is tested alone because its observable holds the stored text while getValue gives
// the enum member, so the two can differ.
void TestSettingUtils::themeMode()
{
    ThemeModeSetting &s = SettingUtils::themeMode();
    QCOMPARE(s.key(), QStringLiteral("themeMode"));
    QCOMPARE(s.getValue(), ThemeMode::System);
    QCOMPARE(s.observable().value(), QStringLiteral("system"));

    await(s.setValue(ThemeMode::Dark));
    QCOMPARE(prefFile().value(QStringLiteral("themeMode")), QJsonValue(entry("string", QStringLiteral("dark"))));
    reopen();
    QCOMPARE(s.getValue(), ThemeMode::Dark);

    await(SpUtils::putString(QStringLiteral("themeMode"), QStringLiteral("sepia")));
    reopen();
    QCOMPARE(s.getValue(), ThemeMode::System);
    // The unknown text stays visible in the observable although the mode reads as System.
    QCOMPARE(s.observable().value(), QStringLiteral("sepia"));
}

void TestSettingUtils::setValueStoresBeforeItNotifies()
{
    BoolSetting &s = SettingUtils::isOnlyTextMode();
    QList<bool> storedWhenNotified;
    QObject context;
    // Reads the store at the moment of the signal. If the signal came before the store was
    // updated, the list would hold false. The context object is declared after the list and so is
    // destroyed first, which cuts the connection before the list is gone.
    QObject::connect(&s.observable(), &ObservableBase::changed, &context,
        [&] { storedWhenNotified << SpUtils::getBool(QStringLiteral("isOnlyTextMode"), false); });
    await(s.setValue(true));
    await(s.setValue(true)); // same value: stored again, no second notification
    // One entry for two writes, and it is true: the store already held the new value when the
    // signal came.
    QCOMPARE(storedWhenNotified, QList<bool>{true});
    QCOMPARE(s.getValue(), true);

    reopen(); // the restart finds the value and does not notify for it again
    QCOMPARE(s.getValue(), true);
    QCOMPARE(storedWhenNotified.size(), 1);
}

// Covers the three ways a value is held: a plain number, an enum member and the theme mode. The
// first two get saved values beforehand, so the later ones are real changes.
void TestSettingUtils::unsavableSetValueIsShownAndKept()
{
    await(SettingUtils::readerRowSpacing().setValue(20));
    await(SettingUtils::readerStyle().setValue(ReaderStyle::Pink));

    // The file cannot be written: the values are kept in memory and shown all the same.
    SpUtils::init(unwritablePath(m_env->root()));
    // Made after the switch to the unwritable path, so it counts only the change from 20 to 25.
    QSignalSpy spy(&SettingUtils::readerRowSpacing().observable(), &ObservableBase::changed);
    await(SettingUtils::readerRowSpacing().setValue(25));
    await(SettingUtils::readerStyle().setValue(ReaderStyle::White));
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    QCOMPARE(SettingUtils::readerRowSpacing().getValue(), qint64(25));
    QCOMPARE(SettingUtils::readerStyle().getValue(), ReaderStyle::White);
    QCOMPARE(SettingUtils::themeMode().getValue(), ThemeMode::Light);
    QCOMPARE(spy.count(), 1);
    // The store itself must report that it holds values the file does not have.
    QVERIFY(SpUtils::hasUnsavedChanges());
}

void TestSettingUtils::editorColours()
{
    QCOMPARE(SettingEditorBarColor::getValue(false), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(SettingEditorBarColor::getValue(true).rgba(), 0x99333333u);
    // The default alpha is 0x99, which is 153, and 153 / 255 = 0.6.
    QCOMPARE(SettingEditorBarColor::getAlpha(true), 0.6);
    QCOMPARE(SettingEditorBorderColor::getValue(true).rgba(), 0x05000000u);

    // QColor takes alpha last, whereas the stored number has it in the top byte: red 12, green 3A,
    // blue BC and alpha 80 give 0x80123ABC.
    await(SettingEditorBarColor::setValue(QColor(0x12, 0x3A, 0xBC, 0x80), false));
    QCOMPARE(SettingEditorBarColor::setting(false).getValue(), qint64(0x80123ABC));
    QCOMPARE(SettingEditorBarColor::getAlpha(false), 0.5); // 128 / 255 = 0.50196 cut to 0.50

    // 0.6 of 255 is 153, or 0x99, so the stored default comes back unchanged, its colour part
    // 333333 included.
    await(SettingEditorBarColor::setAlpha(0.6, true));
    QCOMPARE(SettingEditorBarColor::setting(true).getValue(), qint64(0x99333333));
    // Only the top byte changes: 0x80123ABC becomes 0xFF123ABC.
    await(SettingEditorBarColor::setAlpha(1.0, false));
    QCOMPARE(SettingEditorBarColor::setting(false).getValue(), qint64(0xFF123ABC));
    QCOMPARE(SettingEditorBarColor::getAlpha(false), 1.0);
    await(SettingEditorBarColor::setAlpha(0.0, false));
    QCOMPARE(SettingEditorBarColor::getAlpha(false), 0.0);

    await(SettingEditorBorderColor::setValue(QColor(0, 0, 0, 0x0A), true));
    QCOMPARE(SettingEditorBorderColor::setting(true).getValue(), qint64(0x0A000000));
    // The flag selects one of two separate settings, so writing the one for true leaves the other
    // at its default.
    QCOMPARE(SettingEditorBorderColor::setting(false).getValue(), qint64(0x05000000));
}

void TestSettingUtils::editorLayoutSizes()
{
    // With the default padding of 4 and a width of 1000, the left side gets 24 and the right 20.
    QCOMPARE(SettingEditorLayoutHorizontalPadding::getRightValue(1000), 20.0);
    QCOMPARE(SettingEditorLayoutHorizontalPadding::getLeftValue(1000), 24.0);
    await(SettingEditorLayoutHorizontalPadding::setValue(0));
    // At padding 0 the left side is 0 as well, so its extra over the right is not a fixed amount.
    QCOMPARE(SettingEditorLayoutHorizontalPadding::getLeftValue(1000), 0.0);

    // The default 0.25 of 800 is 200. The result lies 29.5 below that with label and icon
    // together, and 26.5 below with either one alone, so the title bar type has to be read on each
    // call.
    QCOMPARE(SettingEditorLayoutBottomSafeDistance::getRealValue(800), 170.5);
    await(SettingEditorTitleBarType::setValue(EditorTitleBarType::OnlyIcon));
    QCOMPARE(SettingEditorLayoutBottomSafeDistance::getRealValue(800), 173.5);
    await(SettingEditorTitleBarType::setValue(EditorTitleBarType::OnlyLabel));
    QCOMPARE(SettingEditorLayoutBottomSafeDistance::getRealValue(800), 173.5);

    // Dragging right by a positive distance narrows the right area and widens the left one. 210 +
    // 400 = 610 is held at 500 and 210 - 50 = 160 at 200; on the left, 210 + 40 = 250 fits and 210
    // - 40 = 170 is raised to 200.
    QCOMPARE(SettingEditorBar::draggedRightWidth(210, -400), 500.0);
    QCOMPARE(SettingEditorBar::draggedRightWidth(210, 50), 200.0);
    QCOMPARE(SettingEditorBar::draggedLeftWidth(210, 40), 250.0);
    QCOMPARE(SettingEditorBar::draggedLeftWidth(210, -40), 200.0);
    QCOMPARE(SettingEditorBar::defAreaWidth, 210.0);
}

// Numbers outside a setting's range read as the nearer end, those inside stay as they are. Both
// columns are doubles so that integer settings can share the table; their numbers are whole and
// convert exactly.
void TestSettingUtils::storedLayoutNumbersReadWithinTheirRanges_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("reads");
    QTest::newRow("left area far below") << "SettingEditorBar_leftAreaWidth" << -1e9 << 200.0;
    QTest::newRow("left area far above") << "SettingEditorBar_leftAreaWidth" << 1e12 << 500.0;
    QTest::newRow("left area inside") << "SettingEditorBar_leftAreaWidth" << 321.5 << 321.5;
    QTest::newRow("right area far above") << "SettingEditorBar_rightAreaWidth" << 1e12 << 500.0;
    QTest::newRow("font size huge") << "editorFontSize" << 100000.0 << 36.0;
    // Still a finite number, so it must be held at the upper end like any other value that is too
    // large.
    QTest::newRow("font size at the top of doubles") << "editorFontSize" << 1e308 << 36.0;
    QTest::newRow("font size tiny") << "editorFontSize" << 0.5 << 4.0;
    QTest::newRow("letter spacing huge") << "editorLayoutFontSpacing" << 1e8 << 50.0;
    QTest::newRow("letter spacing below") << "editorLayoutFontSpacing" << -3.0 << 0.0;
    // Uses the key in the file, which differs from the name of the accessor,
    // editorLayoutRowSpacing.
    QTest::newRow("line spacing huge") << "editorLayoutLineSpacing" << 1e9 << 50.0;
    QTest::newRow("side margin below") << "editorLayoutHorizontalPadding" << -7.0 << 0.0;
    QTest::newRow("bottom space above") << "settingEditorLayoutBottomSafeDistance" << 5.0 << 0.8;
    // The lower end is 1, not 0, so a stored zero does not make the line vanish.
    QTest::newRow("line width zero") << "editorRowLineWidth" << 0.0 << 1.0;
    QTest::newRow("line opacity above") << "editorRowLineOpacity" << 7.0 << 1.0;
    QTest::newRow("reader font size below") << "readerFontSize" << 1.0 << 10.0;
    QTest::newRow("reader line spacing above") << "readerRowSpacing" << 99.0 << 30.0;
}

// Takes each number in by two ways, from the file at start and through the setter, and expects the
// same limited value from both.
void TestSettingUtils::storedLayoutNumbersReadWithinTheirRanges()
{
    QFETCH(QString, key);
    QFETCH(double, stored);
    QFETCH(double, reads);
    // The settings are split by value type because each kind has its own put call and setter. The
    // pointers stay valid, as the accessors return references to shared objects.
    const QMap<QString, DoubleSetting *> doubles{
        {"SettingEditorBar_leftAreaWidth", &SettingEditorBar::leftAreaWidth()},
        {"SettingEditorBar_rightAreaWidth", &SettingEditorBar::rightAreaWidth()},
        {"editorFontSize", &SettingUtils::editorFontSize()},
        {"settingEditorLayoutBottomSafeDistance", &SettingEditorLayoutBottomSafeDistance::setting()},
        {"editorRowLineOpacity", &SettingUtils::editorRowLineOpacity()},
        {"readerFontSize", &SettingUtils::readerFontSize()},
    };
    const QMap<QString, IntSetting *> ints{
        {"editorLayoutFontSpacing", &SettingUtils::editorLayoutFontSpacing()},
        {"editorLayoutLineSpacing", &SettingUtils::editorLayoutRowSpacing()},
        {"editorLayoutHorizontalPadding", &SettingEditorLayoutHorizontalPadding::setting()},
        {"editorRowLineWidth", &SettingUtils::editorRowLineWidth()},
        {"readerRowSpacing", &SettingUtils::readerRowSpacing()},
    };
    // Stops a row whose key is in neither map; without this the integer branch would be taken and
    // a null pointer used further down.
    QVERIFY(doubles.contains(key) || ints.contains(key));
    // As a hand-edited file holds it, then read at start.
    if (doubles.contains(key))
        await(SpUtils::putDouble(key, stored));
    else
        await(SpUtils::putInt(key, qint64(stored)));
    // The raw put went past the setting, which takes up the number only when it is reloaded.
    reopen();
    // Widens integers to double, so one comparison serves both kinds.
    const auto value
        = [&] { return doubles.contains(key) ? doubles.value(key)->getValue() : double(ints.value(key)->getValue()); };
    QCOMPARE(value(), reads);
    // A value set from code is kept in the range too.
    if (doubles.contains(key))
        await(doubles.value(key)->setValue(stored));
    else
        await(ints.value(key)->setValue(qint64(stored)));
    // The setting already showed the limited value, so a setter that skipped the range would make
    // this differ, for example 1e12 instead of 500 for an area width.
    QCOMPARE(value(), reads);
}

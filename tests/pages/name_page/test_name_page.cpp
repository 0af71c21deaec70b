/*
 * Checks the name table, the generator built on it and the desktop dialog that shows the results.
 * Table tests pin sizes, sex counts and the shape of each part; generator tests mostly pass a
 * seeded random source to NameUtils::makeNames so that a failure can be repeated. The last test
 * opens the dialog in light and dark mode, works it with mouse and keyboard, and watches its logic
 * go away on closing. Registered logic is shared state, so the registry is emptied after each
 * test.
 */
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QSet>
#include <QTest>

#include "core/logic/logic_registry.h"
#include "core/logic/logic_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/name_page_desktop.h"
#include "pages/name_page/name_page_logic.h"
#include "pages/name_page/name_utils.h"
#include "support/recording_ui_bridge.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

Q_DECLARE_METATYPE(Sex)

namespace {

struct Counts
{
    int man = 0;
    int woman = 0;
    int noLimit = 0;
};

// Whatever is neither man nor woman lands in noLimit, so the three counts add up to the number of
// rows: 150 + 49 + 9 = 208 for the second list.
Counts countSexes(const QList<Name> &rows)
{
    Counts counts;
    for (const Name &row : rows) {
        if (row.sex == Sex::man)
            ++counts.man;
        else if (row.sex == Sex::woman)
            ++counts.woman;
        else
            ++counts.noLimit;
    }
    return counts;
}

// Matches the sex exactly: asking for women leaves out the noLimit rows as well as the men's.
// Repeated parts collapse in the set.
QSet<QString> partsOf(Sex sex, bool surname)
{
    QSet<QString> parts;
    for (const Name &row : NameData::names()) {
        if (row.sex == sex)
            parts.insert(surname ? row.surname : row.givenName);
    }
    return parts;
}

} // namespace

class TestNamePage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void cleanup() { LogicRegistry::instance().clear(); }

    void tableHasItsShapeAndCounts();
    void namesFollowTheFields_data();
    void namesFollowTheFields();
    void womenNamesComeFromWomenRowsOnly();
    void everyStartProposesOtherNames();
    void dialogCopiesANameAndLimitsTheFields();
};

void TestNamePage::tableHasItsShapeAndCounts()
{
    QCOMPARE(NameDataTable::list1().size(), 402);
    QCOMPARE(NameDataTable::list2().size(), 208);
    QCOMPARE(NameDataTable::list3().size(), 185);
    const Counts one = countSexes(NameDataTable::list1());
    const Counts two = countSexes(NameDataTable::list2());
    const Counts three = countSexes(NameDataTable::list3());
    QCOMPARE((QList<int>{one.man, one.woman, one.noLimit}), (QList<int>{271, 131, 0}));
    QCOMPARE((QList<int>{two.man, two.woman, two.noLimit}), (QList<int>{150, 49, 9}));
    QCOMPARE((QList<int>{three.man, three.woman, three.noLimit}), (QList<int>{130, 55, 0}));
    // The joined table keeps the order of the lists, which the first and last rows confirm, and
    // drops nothing: 402 + 208 + 185 = 795.
    const QList<Name> &all = NameData::names();
    QCOMPARE(all.size(), 795);
    QCOMPARE(all.first(), NameDataTable::list1().first());
    QCOMPARE(all.last(), NameDataTable::list3().last());
    QSet<QString> distinct;
    for (const Name &row : all) {
        // The bar keeps the border between the parts, so "AB" + "C" and "A" + "BC" stay two
        // different entries.
        distinct.insert(row.surname + QLatin1Char('|') + row.givenName + QString::number(int(row.sex)));
        for (const QString &part : {row.surname, row.givenName}) {
            // One or two units per part is what bounds a whole name to between 2 and 4 further
            // down.
            QVERIFY2(part.size() == 1 || part.size() == 2, qPrintable(part));
            QVERIFY2(!part.contains(QLatin1Char(' ')) && !part.contains(QChar(0x3000)), qPrintable(part));
        }
    }
    // Five fewer than the 795 rows, so five rows repeat an earlier one in surname, given name and
    // sex; the repeats are part of the expected table.
    QCOMPARE(distinct.size(), 790);
}

// With both fields filled there is nothing left to draw and one name results; otherwise 21 are
// made. Fields are trimmed first, so " 林 " counts as "林". Where prefix and suffix are both empty
// they match anything, and that row checks only the number and length.
void TestNamePage::namesFollowTheFields_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("both: one name") << QStringLiteral(" 林 ") << QStringLiteral("晚照") << 1 << QStringLiteral("林")
                                    << QStringLiteral("林晚照");
    QTest::newRow("surname only") << QStringLiteral("欧阳") << QString() << 21 << QStringLiteral("欧阳") << QString();
    QTest::newRow("given name only") << QString() << QStringLiteral("青") << 21 << QString() << QStringLiteral("青");
    QTest::newRow("blanks count as empty")
        << QStringLiteral("  ") << QStringLiteral("\t") << 21 << QString() << QString();
}

void TestNamePage::namesFollowTheFields()
{
    QFETCH(QString, surname);
    QFETCH(QString, givenName);
    QFETCH(int, count);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    for (const Sex sex : {Sex::man, Sex::woman, Sex::noLimit}) {
        // Seeded afresh for each sex, so a pass does not depend on how many numbers the one before
        // it drew.
        QRandomGenerator random(7);
        const QStringList names = NameUtils::makeNames(surname, givenName, sex, random);
        QCOMPARE(names.size(), count);
        for (const QString &name : names) {
            QVERIFY2(name.startsWith(prefix) && name.endsWith(suffix), qPrintable(name));
            QVERIFY(name.size() >= 2 && name.size() <= 4);
        }
    }
}

void TestNamePage::womenNamesComeFromWomenRowsOnly()
{
    const QSet<QString> surnames = partsOf(Sex::woman, true);
    const QSet<QString> givenNames = partsOf(Sex::woman, false);
    QRandomGenerator random(11);
    // Twenty rounds of 21 names give 420 draws for each field, enough to make a stray row from the
    // men likely to show. The generator runs on between rounds, so they do not repeat each other.
    for (int round = 0; round < 20; ++round) {
        // Cuts off the one-character surname that was given, leaving the part drawn from the
        // table.
        for (const QString &name : NameUtils::makeNames(QStringLiteral("沈"), QString(), Sex::woman, random))
            QVERIFY2(givenNames.contains(name.mid(1)), qPrintable(name));
        // The given name is fixed here, so its one character is dropped from the end and the drawn
        // surname remains.
        for (const QString &name : NameUtils::makeNames(QString(), QStringLiteral("若"), Sex::woman, random))
            QVERIFY2(surnames.contains(name.chopped(1)), qPrintable(name));
    }
}

void TestNamePage::everyStartProposesOtherNames()
{
    // Two generators seeded alike repeat each other; the default one is seeded from the system.
    QRandomGenerator a(3);
    QRandomGenerator b(3);
    QCOMPARE(NameUtils::makeNames(QString(), QString(), Sex::noLimit, a),
        NameUtils::makeNames(QString(), QString(), Sex::noLimit, b));
    // Whole lists are compared: a single different name is enough, and a full match by chance is
    // too unlikely to matter.
    QVERIFY(NameUtils::makeNames(QString(), QString(), Sex::noLimit)
        != NameUtils::makeNames(QString(), QString(), Sex::noLimit));
}

void TestNamePage::dialogCopiesANameAndLimitsTheFields()
{
    TestEnv env;
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        // Made anew in each pass, so the last log entry read below belongs to this pass.
        UiRecorder ui;
        TestWindow window(QSize(1000, 700));
        // The task is left running rather than awaited, so the test can go on to work the open
        // dialog.
        TaskUtils::fireAndForget(NamePage::start(), QStringLiteral("name dialog"));
        TestWindow::settle();
        auto *page = window.window()->findChild<NamePageDesktop *>();
        QVERIFY(page);
        NamePageLogic *logic = page->logic();
        QCOMPARE(LogicUtils::find<NamePageLogic>(logic->tag()), logic);
        QCOMPARE(logic->nameList().size(), 21);
        QTRY_COMPARE(page->findChildren<OvText *>(QStringLiteral("nameCell")).size(), 21);
        KitTest::grab(window.window(), QStringLiteral("name_page"),
            mode == ThemeMode::Dark ? QStringLiteral("name_dark") : QStringLiteral("name_light"));
        // The fifth cell exists because the wait above saw all 21.
        OvText *cell = page->findChildren<OvText *>(QStringLiteral("nameCell")).at(4);
        const QString name = cell->text();
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QCOMPARE(QGuiApplication::clipboard()->text(), name);
        QCOMPARE(ui.log().last(), QStringLiteral("toast:") + name + QStringLiteral(" 已复制"));
        // A sex chip only chooses; "生成" makes the names.
        const QStringList before = logic->nameList().value();
        auto *woman = page->findChild<OvText *>(QStringLiteral("nameSex_女"));
        QTest::mouseClick(woman, Qt::LeftButton, {}, woman->rect().center());
        TestWindow::settle();
        QCOMPARE(logic->sex().value(), Sex::woman);
        // Choosing a sex must leave the shown list as it was until new names are asked for.
        QCOMPARE(logic->nameList().value(), before);
        auto *field = page->findChild<OvTextField *>(QStringLiteral("nameSurnameField"));
        field->setFocus();
        // Keys go to the widget that really holds the focus, which need not be the field itself.
        // Four letters are typed and only three are kept.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abcd"));
        QCOMPARE(logic->surnameController()->text(), QStringLiteral("abc"));
        // Replaces the typed letters through the controller, so the names made next must start
        // with this surname.
        logic->surnameController()->setText(QStringLiteral("苏"));
        auto *generate = page->findChild<OvText *>(QStringLiteral("nameGenerate"));
        QTest::mouseClick(generate, Qt::LeftButton, {}, generate->rect().center());
        for (const QString &made : logic->nameList().value())
            QVERIFY(made.startsWith(QStringLiteral("苏")));
        // Turns null when the logic is destroyed, which proves that closing the dialog frees it
        // and does not merely hide it.
        QPointer<NamePageLogic> guard(logic);
        DialogUtils::close(page);
        TestWindow::settle();
        TestWindow::settle();
        QTRY_VERIFY(!guard);
    }
    // The last pass leaves the mode at dark, so it is set back to light.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

QTEST_MAIN(TestNamePage)
#include "test_name_page.moc"

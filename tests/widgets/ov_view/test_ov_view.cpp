/*
 * Checks when views rebuild and what they see when they do. Small views record what each build
 * read or which hooks ran; the tests change an observable or the theme mode, let the event loop
 * run with TestWindow::settle() and then compare build counts and records. A build subscribes the
 * view to what it reads, a change only queues a rebuild, and several changes in one turn share it.
 * Views that are not shown are built by calling ensureBuilt().
 */
#include <memory>

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/utils/observable.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_theme_scope.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_obx.h"
#include "widgets/ov_view/ov_stateful_view.h"
#include "widgets/ov_view/ov_stateless_view.h"

namespace {

// Reads one of two observables, as its switch says.
class SwitchingView final : public OvStatelessView
{
public:
    Observable<bool> useFirst{true};
    Observable<int> first{0};
    Observable<int> second{0};
    int shown = -1;

protected:
    QWidget *onBuild() override
    {
        // Only the chosen branch is evaluated, so a build watches useFirst and just one of the two
        // numbers.
        shown = watch(useFirst) ? watch(first) : watch(second);
        return new QWidget;
    }
};

// Remembers the colour it read while building.
class ColourView final : public OvStatelessView
{
public:
    explicit ColourView(bool readColours)
        : m_readColours(readColours)
    { }
    // Stays an invalid colour until a build has read the theme.
    QColor built;

protected:
    QWidget *onBuild() override
    {
        if (m_readColours)
            built = colors().cardFF;
        // A build without content still raises buildCount(), which is all the tests need here.
        return nullptr;
    }

private:
    bool m_readColours;
};

// Writes each hook into a journal.
class HookView final : public OvStatefulView
{
public:
    HookView(QString name, QStringList *journal)
        : m_name(std::move(name))
        , m_journal(journal)
    { }

protected:
    QWidget *onBuild() override
    {
        // The result is dropped on purpose: the read itself subscribes the view to colour changes,
        // and without it the last check of parentRebuildDisposesTheOldSubtreeFirst() would find no
        // entries.
        colors();
        m_journal->append(m_name + QStringLiteral(":build"));
        return nullptr;
    }
    void onInit() override { m_journal->append(m_name + QStringLiteral(":init")); }
    void didChangeDependencies() override { m_journal->append(m_name + QStringLiteral(":deps")); }
    void onDispose() override { m_journal->append(m_name + QStringLiteral(":dispose")); }

private:
    QString m_name;
    // Not owned; it must outlive the view, because onDispose() still writes to it.
    QStringList *m_journal;
};

} // namespace

class TestOvView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changesInOneTurnGiveOneRebuild();
    void rebuiltContentOfAShownViewIsShownAtOnce();
    void watchesOnlyWhatTheLastBuildRead();
    void clickHandlerThatChangesItsObservableSurvives();
    void parentRebuildDisposesTheOldSubtreeFirst();
    void viewRebuiltAfterAModeChangeGetsTheNewColours();
    void themeScopeForcesItsSet();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestOvView::init()
{
    m_env = std::make_unique<TestEnv>();
    // Set before systemAppearanceChanged(), so that the call already finds the light value and the
    // tests do not depend on the desktop they run on.
    qputenv("PLUMEO_SYSTEM_DARK", "0");
    OvThemeUtils::systemAppearanceChanged();
    OvThemeUtils::install();
}

void TestOvView::cleanup()
{
    // Lets queued rebuilds and deletions run while the environment they may use still exists.
    TestWindow::settle();
    m_env.reset();
    // The variable belongs to the whole process, not to m_env, so it is removed separately.
    qunsetenv("PLUMEO_SYSTEM_DARK");
}

void TestOvView::changesInOneTurnGiveOneRebuild()
{
    SwitchingView view;
    view.ensureBuilt();
    QCOMPARE(view.buildCount(), 1);
    // Three changes in one turn: the single rebuild that follows sees only the last value, 3.
    for (int i = 1; i <= 3; ++i)
        view.first.set(i);
    view.useFirst.set(true);        // no change, no request
    QCOMPARE(view.buildCount(), 1); // nothing happens inside set()
    TestWindow::settle();
    QCOMPARE(view.buildCount(), 2);
    QCOMPARE(view.shown, 3);
    // A second round shows that no further rebuild was left in the queue.
    TestWindow::settle();
    QCOMPARE(view.buildCount(), 2);
}

void TestOvView::rebuiltContentOfAShownViewIsShownAtOnce()
{
    // Between the rebuild and the next turn of the event loop a paint must not find the view empty.
    SwitchingView view;
    view.resize(200, 100);
    view.show();
    TestWindow::settle();
    QVERIFY(view.content() && view.content()->isVisible());
    view.first.set(1);
    // Runs only the queued rebuild of the view, none of the queued work of other objects.
    QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
    QCOMPARE(view.buildCount(), 2);
    // Qt leaves a widget hidden when it is added to a parent that is already visible, so the view
    // has to show its new content itself.
    QVERIFY(view.content()->isVisible());
}

void TestOvView::watchesOnlyWhatTheLastBuildRead()
{
    SwitchingView view;
    view.ensureBuilt();
    // The second build reads useFirst and second, which ends the interest in first.
    view.useFirst.set(false);
    TestWindow::settle();
    QCOMPARE(view.buildCount(), 2);
    // The last build did not read this one, so the count stays at 2.
    view.first.set(7);
    TestWindow::settle();
    QCOMPARE(view.buildCount(), 2);
    view.second.set(5);
    TestWindow::settle();
    QCOMPARE(view.buildCount(), 3);
    QCOMPARE(view.shown, 5);
}

void TestOvView::clickHandlerThatChangesItsObservableSurvives()
{
    TestWindow window;
    Observable<int> clicks(0);
    // QPointer turns null when its button is deleted, which lets the test see when a replaced
    // button is really gone.
    QList<QPointer<QPushButton>> buttons;
    auto *region = new OvObx([&](OvObx &obx) -> QWidget * {
        auto *button = new QPushButton(QString::number(obx.watch(clicks)));
        button->setObjectName(QStringLiteral("counter"));
        // The button is also the context object, so the connection ends together with it.
        QObject::connect(button, &QPushButton::clicked, button, [&clicks, button] {
            clicks.set(clicks.value() + 1);
            // Still running inside the button whose region just asked to be rebuilt.
            button->setText(QStringLiteral("pressed"));
            button->setEnabled(false);
        });
        buttons.append(button);
        return button;
    });
    window.navigator()->pushPage(region);
    QTRY_VERIFY(region->isBuilt() && buttons.size() == 1 && buttons.first()->isVisible());

    for (int i = 1; i <= 3; ++i) {
        QPointer<QPushButton> current = buttons.last();
        // Read before the click, to show that the click itself does not build.
        const int builds = region->buildCount();
        QTest::mouseClick(current, Qt::LeftButton);
        // The rebuild waits for the event loop: nothing is replaced while the click is being handled.
        QCOMPARE(region->buildCount(), builds);
        QVERIFY(current);
        QCOMPARE(current->text(), QStringLiteral("pressed"));
        // The first build added one button and each click adds another, so after click i there are
        // i + 1 entries.
        QTRY_COMPARE(buttons.size(), i + 1);
        // The old button may outlive the rebuild by a turn, as a deferred deletion; settling lets
        // that happen before the null check.
        TestWindow::settle();
        QVERIFY(current.isNull());
        QCOMPARE(buttons.last()->text(), QString::number(i));
    }
    // Four buttons were made in all, but only the newest may still be in the region.
    QCOMPARE(region->findChildren<QPushButton *>().size(), 1);
}

void TestOvView::parentRebuildDisposesTheOldSubtreeFirst()
{
    // Declared before the parent and so destroyed after it, since the child views keep a pointer
    // to it.
    QStringList journal;
    Observable<int> generation(0);
    QList<QPointer<HookView>> children;
    OvObx parent([&](OvObx &obx) -> QWidget * {
        const int g = obx.watch(generation);
        auto *child = new HookView(QStringLiteral("child%1").arg(g), &journal);
        children.append(child);
        return child;
    });
    parent.ensureBuilt();
    // Building the parent only creates the child; nothing is shown here, so the child is built by
    // hand.
    children.last()->ensureBuilt();
    QCOMPARE(journal, (QStringList{"child0:init", "child0:deps", "child0:build"}));

    generation.set(1);
    TestWindow::settle();
    children.last()->ensureBuilt();
    // child0:dispose has to come before child1:init, so that old and new subtree are never active
    // together.
    QCOMPARE(journal,
        (QStringList{"child0:init", "child0:deps", "child0:build", "child0:dispose", "child1:init", "child1:deps",
            "child1:build"}));
    QVERIFY(children.first().isNull());

    // A colour change reaches a stateful view that read the colours: dependencies, then a build.
    journal.clear();
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    TestWindow::settle();
    // Neither init nor dispose appears: the same child is kept and only builds again.
    QCOMPARE(journal, (QStringList{"child1:deps", "child1:build"}));
}

void TestOvView::viewRebuiltAfterAModeChangeGetsTheNewColours()
{
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    ColourView reading(true);
    ColourView notReading(false);
    reading.ensureBuilt();
    notReading.ensureBuilt();
    // The value is ARGB with alpha first: opaque white.
    QCOMPARE(reading.built.rgba(), 0xFFFFFFFFu);

    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    TestWindow::settle();
    QCOMPARE(reading.buildCount(), 2);
    QCOMPARE(reading.built.rgba(), 0xFF212229u);
    // Its build never called colors(), so the change of mode gives it no reason to rebuild.
    QCOMPARE(notReading.buildCount(), 1);
    // Read outside a build (while painting), the colours are simply the current ones.
    QCOMPARE(notReading.colors().cardFF.rgba(), 0xFF212229u);
}

void TestOvView::themeScopeForcesItsSet()
{
    // With the application in light mode, a dark colour below can only come from the scope.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    OvThemeScope scope{OvDarkTheme()};
    auto *inside = new ColourView(true);
    auto *layout = new QVBoxLayout(&scope);
    // The layout makes the view a child of the scope; this must happen before the build, which
    // looks up its colours through its parents.
    layout->addWidget(inside);
    inside->ensureBuilt();
    QCOMPARE(inside->built.rgba(), 0xFF212229u);
    QCOMPARE(OvThemeUtils::getColors(inside).isDark, true);
    // The scope carries the card colour in its palette as well, where ordinary Qt widgets inside
    // it find it.
    QCOMPARE(scope.palette().color(QPalette::Base).rgba(), 0xFF212229u);
    QCOMPARE(OvThemeUtils::getColors(&scope).name, QStringLiteral("深色模式"));
    // Switching the window's mode does not rebuild what a scope holds.
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    TestWindow::settle();
    QCOMPARE(inside->buildCount(), 1);
}

QTEST_MAIN(TestOvView)
#include "test_ov_view.moc"

// Renders a named scene of the control kit to PNG, offscreen, in a chosen preset and mode:
//     gallery --scene NAME --preset NAME --mode light|dark --out FILE
//     gallery --list
// Runs in a throw-away profile with a database of its own, so neither the chosen preset and mode nor the rows a
// scene stores ever reach a real one.

#include <cstdio>
#include <exception>

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include "app/app_entry.h"
#include "core/database/app_db.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/task_utils.h"
#include "gallery.h"
#include "widgets/ov_navigator/root_navigator.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

struct Request
{
    QString scene;
    QString preset;
    QString mode;
    QString out;
};

QString presetName(const QString &given)
{
    bool isNumber = false;
    const int index = given.toInt(&isNumber);
    const auto &presets = OvThemeUtils::themes();
    if (isNumber && index >= 1 && index <= presets.size())
        return presets.at(index - 1).name;
    return given;
}

QCoro::Task<> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

QCoro::Task<int> render(Request request)
{
    const auto scene = Gallery::scenes().constFind(request.scene);
    if (scene == Gallery::scenes().cend()) {
        std::fprintf(stderr, "gallery: no scene named %s\n", qPrintable(request.scene));
        co_return 2;
    }
    co_await OvThemeUtils::setLightTheme(presetName(request.preset));
    co_await SettingUtils::themeMode().setValue(
        request.mode == QLatin1String("dark") ? ThemeMode::Dark : ThemeMode::Light);
    // Scenes that read the database find it empty but open (a scene may store rows of its own first).
    co_await AppDb::open();
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(scene->size);
    // The pointer stays off the scene: a widget made under it later would be drawn hovered.
    QCursor::setPos(-1000, -1000);
    GalleryFrame frame{&window, RootNavigator::install(&window)};
    window.show();
    scene->build(frame);
    // Let chains of database reads, queued rebuilds, placements and deferred deletions run before the picture is
    // taken.
    for (int i = 0; i < 12; ++i) {
        co_await AppDb::run([](QSqlDatabase &) {});
        co_await pause(10);
    }
    const bool saved = window.grab().save(request.out);
    co_await AppDb::close();
    if (!saved) {
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(request.out));
        co_return 1;
    }
    std::printf("%s\n", qPrintable(request.out));
    co_return 0;
}

QCoro::Task<> run(Request request, int *exitCode)
{
    try {
        *exitCode = co_await render(std::move(request));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gallery: %s\n", e.what());
        *exitCode = 1;
    }
    QCoreApplication::exit(*exitCode);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(var, profile.path().toUtf8());

    QApplication app(argc, argv);
    AppEntry::prepareApplication();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a scene of the control kit to PNG."));
    parser.addHelpOption();
    const QCommandLineOption sceneOption(
        QStringLiteral("scene"), QStringLiteral("Scene name."), QStringLiteral("NAME"));
    const QCommandLineOption presetOption(QStringLiteral("preset"), QStringLiteral("Light preset name or 1-32."),
        QStringLiteral("NAME"), QStringLiteral("默认"));
    const QCommandLineOption modeOption(
        QStringLiteral("mode"), QStringLiteral("light or dark."), QStringLiteral("MODE"), QStringLiteral("light"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("PNG file to write."), QStringLiteral("FILE"));
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("Lists the scenes."));
    parser.addOptions({sceneOption, presetOption, modeOption, outOption, listOption});
    parser.process(app);

    if (parser.isSet(listOption)) {
        for (const QString &name : Gallery::scenes().keys())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    if (!parser.isSet(sceneOption) || !parser.isSet(outOption)) {
        std::fprintf(stderr, "gallery: --scene and --out are required (see --help)\n");
        return 2;
    }
    const QString mode = parser.value(modeOption);
    if (mode != QLatin1String("light") && mode != QLatin1String("dark")) {
        std::fprintf(stderr, "gallery: --mode is light or dark\n");
        return 2;
    }

    SpUtils::init();
    SettingUtils::reloadAll();
    OvThemeUtils::install();
    int exitCode = 0;
    QTimer::singleShot(0, &app, [&] {
        TaskUtils::fireAndForget(
            run(Request{parser.value(sceneOption), parser.value(presetOption), mode, parser.value(outOption)},
                &exitCode),
            QStringLiteral("gallery"));
    });
    app.exec();
    return exitCode;
}

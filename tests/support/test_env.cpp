/*
 * Gives a test its own folders by pointing the XDG variables and TMPDIR into a temporary
 * directory, then initialises the program's settings and paths. The variables must be set before
 * those init calls so that the new folders are the ones found. The void form of await() is here as
 * well; it blocks a test on a coroutine by running an event loop. The screen setup works through
 * an environment variable too, and so has to precede the application object.
 */
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "app/app_entry.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/time_utils.h"

TestEnv::TestEnv()
{
    Q_ASSERT(m_dir.isValid());
    const QDir root(m_dir.path());
    for (const char *name : {"data", "config", "cache", "tmp"})
        root.mkpath(QString::fromLatin1(name));
    // qgetenv() gives a null array for an unset variable, which lets the destructor tell it from
    // one set to an empty value.
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"})
        m_savedEnv.append({QByteArray(variable), qgetenv(variable)});
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("TMPDIR", root.filePath(QStringLiteral("tmp")).toUtf8());
    // In test mode QStandardPaths would ignore the XDG variables set above.
    QStandardPaths::setTestModeEnabled(false);
    AppEntry::prepareApplication();
    TimeUtils::setClock({});
    IdUtils::setSource({});
    SpUtils::init();
    SettingUtils::reloadAll();
    // No test asks a real time server; the clock-check tests start their own on 127.0.0.1.
    TimeUtils::setClockOffsetSource([]() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });
    PathUtils::init();
}

// The variables are put back in the body, before m_dir is destroyed and removes its folder.
TestEnv::~TestEnv()
{
    TimeUtils::setClock({});
    IdUtils::setSource({});
    for (const auto &[variable, value] : std::as_const(m_savedEnv)) {
        if (value.isNull())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value);
    }
}

QString TestEnv::dataHome() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("data"));
}

QString TestEnv::appDataDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TestEnv::outputDir(const QString &module)
{
    // Without PLUMEO_TEST_OUT the output goes to the temporary path, which on Unix follows TMPDIR.
    // While a TestEnv is alive that is its own tmp folder, and the output is removed with it.
    const QString dir = QDir(qEnvironmentVariable("PLUMEO_TEST_OUT", QDir::tempPath())).filePath(module);
    QDir().mkpath(dir);
    return dir;
}

QString TestEnv::dataDir(const QString &module)
{
    return QDir(qEnvironmentVariable("PLUMEO_TEST_DATA")).filePath(module);
}

// Writes through references into the stack frame of await(), which therefore must not return
// before done is set. The exception is stored because nothing awaits this coroutine to receive it.
QCoro::Task<> TestAwait::driveVoid(QCoro::Task<> task, std::exception_ptr &error, QEventLoop &loop, bool &done)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

void await(QCoro::Task<> task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    TestAwait::driveVoid(std::move(task), error, loop, done);
    // A QCoro task runs at once up to its first suspension, so one that never suspends has already
    // set done. Its quit() came before exec() and would not end a loop started now.
    if (!done)
        loop.exec();
    // As in the template: a loop ended by the application's exit does not end the wait.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
}

void TestEnv::useScreen(QSize size)
{
    // Read when the application starts its platform; the folder lives until the program ends.
    static QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    const QByteArray json = QStringLiteral(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": %1, )"
                                           R"("height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                .arg(size.width())
                                .arg(size.height())
                                .toUtf8();
    // A failed or short write leaves QT_QPA_PLATFORM as it was.
    if (!config.open(QIODevice::WriteOnly) || config.write(json) != json.size()) {
        qWarning("cannot write the screen configuration");
        return;
    }
    // Flushes the buffered text, so the whole file is there when the platform reads it.
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
}

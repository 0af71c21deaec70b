/*
 * Starts the real program as child processes against prepared data folders and judges them from
 * outside: by the version stored in the database, by InstanceLock::holderOf and by the text on
 * their error output. A test lays its obstacle first and constructs a Start afterwards, because
 * the constructor launches the program at once. The destructor of Start kills the child, so the
 * scopes in a test decide which copies are alive together. Tests that need a second user or a disk
 * of their own skip when the helper gives a reason why it cannot serve. The last test starts no
 * program and works the notice widget inside the test process.
 */
#include "test_instance_lock.h"

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include "foreign_user.h"
#include "host_program.h"
#include "instance_lock.h"
#include "instance_notice.h"
#include "instance_socket.h"
#include "support/loop_disk.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

const QString s_lockName = QStringLiteral("plumeo.lock");
// What the start says when the database cannot be opened, and when the holder does not answer.
const QString s_databaseFailed = QStringLiteral("the database cannot be opened");
// Searched for in both directions: present where a live holder stays silent, absent where the
// fault lies with the database. The process number follows it directly in the same message.
const QString s_notAnswering = QStringLiteral("does not answer");

// A start of the real program whose error output is kept as it comes; ended with the object.
class Start final
{
public:
    // The default environment is read anew at each construction, so a qputenv made earlier in the
    // test reaches the program.
    explicit Start(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        // errors() reads the error channel alone; with merged channels it would come back empty.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        HostProgram::start(m_process, environment);
    }
    explicit Start(const ForeignHome &home)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        home.start(m_process);
    }
    // Runs on the early return of a failed QVERIFY too, so no child stays behind holding the
    // folder.
    ~Start() { HostProgram::kill(m_process); }
    Start(const Start &) = delete;
    Start &operator=(const Start &) = delete;

    QProcess &process() { return m_process; }
    // Meaningful while the copy runs; QProcess gives 0 when there is no process.
    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Everything it wrote to its error output so far.
    QString errors()
    {
        // Reading drains the channel, so the text is gathered in m_errors. The polling checks call
        // this again and again and still find a message that came several calls ago.
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        return m_errors;
    }

private:
    QProcess m_process;
    QString m_errors;
};

// A lock file as an earlier version wrote it: process, program name, host.
QByteArray lockText(qint64 pid, const QString &host)
{
    // lockText(4321, "pc") gives the three lines "4321", "plumeo" and "pc", each ended by a
    // newline.
    return QByteArray::number(pid) + "\nplumeo\n" + host.toUtf8() + '\n';
}

// A process number that no process has now.
qint64 deadPid()
{
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    gone.waitForFinished();
    return gone.processId() > 0 ? gone.processId() : 999999;
}

// Makes the file or empties an existing one. A short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array, so a caller must compare with text
// that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The socket the holder of the folder listens on, as the program finds it.
QString socketPath(const QString &folder)
{
    // The folder must exist already: the socket is looked up through a descriptor of it, and the
    // result is an empty string when it cannot be opened. O_CLOEXEC keeps the descriptor out of
    // the programs started later.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    const QString path = InstanceSocket::forHolder(fd).path();
    ::close(fd);
    return path;
}

// Leaves a socket file at the path with nobody listening, as a killed copy does.
bool leaveDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // On Linux sun_path has 108 bytes including the closing zero, so the longest name that passes
    // is 107 bytes.
    if (fd < 0 || name.size() >= int(sizeof(address.sun_path)))
        return false;
    // One byte more than the name, to take its closing zero along.
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    ::unlink(name.constData());
    // bind makes the file and fails if the name is taken, hence the unlink before it. Closing the
    // descriptor does not remove the file, and without a listener a connection to it is refused.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

// XDG_RUNTIME_DIR unset for as long as this lives.
class NoRuntimeFolder final
{
public:
    // Changes the test process itself, because socketPath works out the path here and not in the
    // child. A QProcessEnvironment copied before this object was made still carries the variable.
    NoRuntimeFolder()
        : m_saved(qgetenv("XDG_RUNTIME_DIR"))
        , m_was(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~NoRuntimeFolder()
    {
        if (m_was)
            qputenv("XDG_RUNTIME_DIR", m_saved);
    }
    NoRuntimeFolder(const NoRuntimeFolder &) = delete;
    NoRuntimeFolder &operator=(const NoRuntimeFolder &) = delete;

private:
    QByteArray m_saved;
    // qgetenv gives an empty array for an unset variable as well as for an empty one; this flag
    // tells them apart, so the destructor does not set a variable that was never there.
    bool m_was;
};

// Waits for the start to reach the window (its database made) holding the folder, then asks a second start to
// come to it.
void expectHolderThatForwards(Start &first, const QString &dataDir, const QProcessEnvironment &secondEnvironment)
{
    const QString db = QDir(dataDir).filePath(QStringLiteral("ov_database.db"));
    // Polled, as the program makes its database some time after the launch. Asking for the holder
    // before this point could come too early.
    QTRY_VERIFY2_WITH_TIMEOUT(HostProgram::storedVersion(db) == 3, qPrintable(first.errors()), 20000);
    QCOMPARE(InstanceLock::holderOf(dataDir), first.pid());
    Start second(secondEnvironment);
    QVERIFY(second.process().waitForFinished(20000));
    // The second start has to end by itself and without an error.
    QCOMPARE(second.process().exitCode(), 0);
    // The first copy writes its line in its own time, possibly after the second has ended, so this
    // is polled too.
    QTRY_VERIFY2_WITH_TIMEOUT(first.errors().contains(QStringLiteral("a second start on this data folder")),
        qPrintable(first.errors()), 10000);
    QVERIFY(first.isRunning());
}

} // namespace

void TestInstanceLock::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestInstanceLock::cleanup()
{
    // The test's local Starts are destroyed by now, so the environment goes after the programs
    // that worked in it.
    m_env.reset();
}

QString TestInstanceLock::dataDir() const
{
    return m_env->appDataDir();
}

QString TestInstanceLock::dbPath() const
{
    return QDir(dataDir()).filePath(QStringLiteral("ov_database.db"));
}

// The row names also choose the branch in the test. A name that matches no branch would run
// without an obstacle and pass as an ordinary start.
void TestInstanceLock::strayFilesNeverBlockTheStart_data()
{
    QTest::addColumn<QString>("stray");
    for (const char *stray : {"empty file", "random bytes", "garbage", "empty folder", "folder with a file",
             "dangling link", "link to a file", "fifo", "lock of another host", "stale lock of another user",
             "dead socket", "deep folder without a runtime folder"})
        QTest::newRow(stray) << QString::fromLatin1(stray);
}

void TestInstanceLock::strayFilesNeverBlockTheStart()
{
    QFETCH(QString, stray);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Differs from the first environment only in the deep folder's row, where this one keeps its
    // runtime folder.
    QProcessEnvironment secondEnvironment = environment;
    QString data = dataDir();
    std::unique_ptr<NoRuntimeFolder> noRuntime;
    if (stray == QLatin1String("deep folder without a runtime folder")) {
        // Its socket lies deeper than a socket address reaches; the second start, with a runtime folder, still
        // finds it.
        noRuntime = std::make_unique<NoRuntimeFolder>();
        // The copy was taken before the variable was unset, so it has to be removed here as well.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // One path component of 40 characters at 3 bytes each in UTF-8, 120 bytes: a valid file
        // name, yet by itself longer than the 108 bytes of a socket address.
        const QString deep = QDir(m_env->root()).filePath(QString(QStringLiteral("深")).repeated(40));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), deep);
        secondEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), deep);
        data = QDir(deep).filePath(QStringLiteral("com.zqp.plumeonotes"));
    }
    // Must come before socketPath, which opens the folder.
    QVERIFY(QDir().mkpath(data));
    // Checks the premise of the row: with a shorter path it would test nothing but an ordinary
    // folder.
    if (noRuntime)
        QVERIFY(QFile::encodeName(socketPath(data)).size() > 108);
    const QString lock = QDir(data).filePath(s_lockName);
    // Lies outside the data folder. For the dangling link it is never made, so its appearance
    // later would show that something wrote through the link.
    const QString target = QDir(m_env->root()).filePath(QStringLiteral("target"));

    if (stray == QLatin1String("empty file")) {
        QVERIFY(writeFile(lock, QByteArray()));
    } else if (stray == QLatin1String("random bytes")) {
        QByteArray bytes(3000, Qt::Uninitialized);
        // Other bytes on each run, from the full range 0 to 255.
        for (char &byte : bytes)
            byte = char(QRandomGenerator::global()->bounded(256));
        QVERIFY(writeFile(lock, bytes));
    } else if (stray == QLatin1String("garbage")) {
        QVERIFY(writeFile(lock, "garbage"));
    } else if (stray == QLatin1String("empty folder")) {
        QVERIFY(QDir().mkpath(lock));
    } else if (stray == QLatin1String("folder with a file")) {
        QVERIFY(QDir().mkpath(lock));
        QVERIFY(writeFile(QDir(lock).filePath(QStringLiteral("x")), "x"));
    } else if (stray == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(target, lock));
    } else if (stray == QLatin1String("link to a file")) {
        QVERIFY(writeFile(target, "the writer's file"));
        QVERIFY(QFile::link(target, lock));
    } else if (stray == QLatin1String("fifo")) {
        // Opening a fifo for reading normally blocks until a writer comes; a start that did so
        // would hang here and run into the timeout.
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    } else if (stray == QLatin1String("lock of another host")) {
        // A data folder copied from another computer while the program ran there.
        QVERIFY(writeFile(lock, lockText(::getpid(), QStringLiteral("another-computer"))));
    } else if (stray == QLatin1String("stale lock of another user")) {
        QVERIFY(writeFile(lock, lockText(deadPid(), QHostInfo::localHostName())));
        // Giving a file to another user takes root's rights, so this row needs the tests to run as
        // root.
        QCOMPARE(::chown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
        QVERIFY(QFile::setPermissions(lock, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    } else if (stray == QLatin1String("dead socket")) {
        // The only row whose obstacle lies at the socket; the lock file's place stays empty.
        QVERIFY(leaveDeadSocket(socketPath(data)));
    }

    Start first(environment);
    expectHolderThatForwards(first, data, secondEnvironment);
    // A failed check inside the helper returns from the helper alone, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    // Nothing was followed or made through a link.
    if (stray == QLatin1String("dangling link"))
        QVERIFY(!QFileInfo::exists(target));
    // The same content shows that the file was neither emptied nor written through the link.
    if (stray == QLatin1String("link to a file"))
        QCOMPARE(readFile(target), QByteArray("the writer's file"));
    // Matches both link rows. The link itself must still stand, not be replaced by a file.
    if (stray.contains(QLatin1String("link")))
        QCOMPARE(QFileInfo(lock).symLinkTarget(), target);
}

void TestInstanceLock::anotherUsersFilesNeverBlockTheStart_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("folderOfRoot");
    QTest::newRow("root's stale lock, mode 0600") << 0600 << false;
    QTest::newRow("root's stale lock, mode 0644") << 0644 << false;
    QTest::newRow("stale lock in a data folder the writer cannot write") << 0644 << true;
}

void TestInstanceLock::anotherUsersFilesNeverBlockTheStart()
{
    QFETCH(int, mode);
    QFETCH(bool, folderOfRoot);
    const ForeignHome home;
    // unavailable() carries the reason as text; an empty one means the home can be used.
    if (!home.unavailable().isEmpty())
        QSKIP(qPrintable(home.unavailable()));
    const QString data = home.appDataDir();
    QVERIFY(QDir().mkpath(data));
    // Owning the folder lets the writer make files beside root's lock even when the lock itself
    // cannot be read. In the third row the folder keeps its owner.
    if (!folderOfRoot) {
        QCOMPARE(::chown(QFile::encodeName(data).constData(), ForeignUser::uid(), ForeignUser::gid()), 0);
        QCOMPARE(::chmod(QFile::encodeName(data).constData(), 0700), 0);
    }
    const QString lock = QDir(data).filePath(s_lockName);
    QVERIFY(writeFile(lock, lockText(deadPid(), QHostInfo::localHostName())));
    // Set explicitly, since the mode a new file gets depends on the umask.
    QCOMPARE(::chmod(QFile::encodeName(lock).constData(), mode_t(mode)), 0);

    Start start(home);
    if (folderOfRoot) {
        // The folder holds no database of the writer's: the start says so, as it does without any lock file.
        QTRY_VERIFY2_WITH_TIMEOUT(start.errors().contains(s_databaseFailed), qPrintable(start.errors()), 20000);
        // Asked only after the database's failure has been reported, so that its absence means
        // something.
        QVERIFY2(!start.errors().contains(s_notAnswering), qPrintable(start.errors()));
        QVERIFY(start.isRunning());
    } else {
        const QString db = QDir(data).filePath(QStringLiteral("ov_database.db"));
        QTRY_VERIFY2_WITH_TIMEOUT(HostProgram::storedVersion(db) == 3, qPrintable(start.errors()), 20000);
    }
    // Root's file is as it was.
    QCOMPARE(QFileInfo(lock).ownerId(), uint(0));
}

void TestInstanceLock::killedCopyOnABadDiskLeavesTheTrueCause_data()
{
    QTest::addColumn<bool>("readOnly");
    // What the database's open logs (the writer is told "磁盘空间不足", or that the file cannot be written).
    QTest::addColumn<QString>("cause");
    QTest::newRow("full disk") << false << QStringLiteral("disk is full");
    QTest::newRow("read-only disk") << true << QStringLiteral("reading only");
}

void TestInstanceLock::killedCopyOnABadDiskLeavesTheTrueCause()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, cause);
    LoopDisk disk(32);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString dataHome = QDir(disk.mountPoint()).filePath(QStringLiteral("data"));
    // Set before both Starts below, which take the process environment as they are constructed and
    // so use the loop disk.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const QString data = QDir(dataHome).filePath(QStringLiteral("com.zqp.plumeonotes"));
    const QString db = QDir(data).filePath(QStringLiteral("ov_database.db"));
    {
        // The inner scope ends the copy by a kill at its closing brace, before the disk goes bad.
        Start killed;
        QTRY_VERIFY2_WITH_TIMEOUT(HostProgram::storedVersion(db) == 3, qPrintable(killed.errors()), 20000);
        QCOMPARE(InstanceLock::holderOf(data), killed.pid());
    }
    // 0 means that nobody holds the folder: the kill alone has released it.
    QCOMPARE(InstanceLock::holderOf(data), 0);
    if (readOnly) {
        QProcess remount;
        // Linux refuses to remount a file system read-only while a file on it is open for writing,
        // so the first copy has to be gone.
        remount.start(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), disk.mountPoint()});
        QVERIFY(remount.waitForFinished(20000) && remount.exitCode() == 0);
    } else {
        QVERIFY(disk.leaveFree(0));
    }

    Start next;
    QTRY_VERIFY2_WITH_TIMEOUT(next.errors().contains(s_databaseFailed), qPrintable(next.errors()), 20000);
    QVERIFY2(next.errors().contains(cause), qPrintable(next.errors()));
    QVERIFY2(!next.errors().contains(s_notAnswering), qPrintable(next.errors()));
    // The start stays up after the failure instead of ending.
    QVERIFY(next.isRunning());
    // Ended here, ahead of the scope's end, so that it no longer runs during the remount.
    HostProgram::kill(next.process());
    if (readOnly) {
        QProcess remount;
        remount.start(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,rw"), disk.mountPoint()});
        remount.waitForFinished(20000);
    }
}

void TestInstanceLock::stoppedCopyIsNamedInTheNotice()
{
    Start holder;
    // The copy must hold the folder before it is stopped. A stopped process keeps its descriptors,
    // so it remains the holder but can answer nothing.
    QTRY_VERIFY2_WITH_TIMEOUT(HostProgram::storedVersion(dbPath()) == 3, qPrintable(holder.errors()), 20000);
    ::kill(pid_t(holder.pid()), SIGSTOP);
    Start later;
    QTRY_VERIFY2_WITH_TIMEOUT(
        later.errors().contains(s_notAnswering + QStringLiteral(", process %1").arg(holder.pid())),
        qPrintable(later.errors()), 20000);
    // The notice stays until the writer closes it.
    QVERIFY(later.isRunning());
    HostProgram::kill(later.process());
    ::kill(pid_t(holder.pid()), SIGCONT);
    // The later start took nothing over: the first copy is still the holder once it continues.
    QCOMPARE(InstanceLock::holderOf(dataDir()), holder.pid());
}

void TestInstanceLock::foreignListenerIsNotBelieved()
{
    if (!ForeignUser::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignUser::unavailable()));
    // No runtime folder of the writer's own: unset, and the temporary folder's "runtime-<user>" made by another
    // user.
    const NoRuntimeFolder noRuntime;
    // Copied after noRuntime has unset the variable, so the start runs without it as well.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString otherRuntime = QDir(QDir::tempPath()).filePath(QStringLiteral("runtime-root"));
    QVERIFY(QDir().mkpath(otherRuntime));
    QCOMPARE(::chown(QFile::encodeName(otherRuntime).constData(), ForeignUser::uid(), ForeignUser::gid()), 0);
    QVERIFY(QDir().mkpath(dataDir()));
    // A lock file that no start can read, as a crash may leave it.
    QVERIFY(writeFile(QDir(dataDir()).filePath(s_lockName), "garbage"));

    // The other user's process holds the folder and listens at its socket, and in the shared temporary folder
    // under the folder's name.
    const QString own = socketPath(dataDir());
    QVERIFY(!own.isEmpty());
    ForeignProcess listener;
    QVERIFY(listener.holdAndListen(dataDir(), own));
    // The first 24 of the 64 hex digits, that is 12 of the 32 hash bytes. The path is canonical,
    // so a temporary folder reached through a link gives the same name; it must exist, or the
    // canonical path is empty.
    const QByteArray folderHash
        = QCryptographicHash::hash(QFileInfo(dataDir()).canonicalFilePath().toUtf8(), QCryptographicHash::Sha256)
              .toHex()
              .left(24);
    const QString shared = QDir(QDir::tempPath()).filePath(QStringLiteral("plumeo-") + QString::fromLatin1(folderHash));
    // A hard link is a second name for the same socket, so a connection by either name reaches the
    // one listener.
    QCOMPARE(::link(QFile::encodeName(own).constData(), QFile::encodeName(shared).constData()), 0);

    Start start(environment);
    QTRY_VERIFY2_WITH_TIMEOUT(start.errors().contains(s_notAnswering), qPrintable(start.errors()), 20000);
    QVERIFY2(start.errors().contains(QStringLiteral("held by another user: not believed")), qPrintable(start.errors()));
    // The process is still named to the writer, though its word is not taken.
    QVERIFY2(start.errors().contains(QStringLiteral("process %1").arg(listener.pid())), qPrintable(start.errors()));
    QVERIFY(start.isRunning());
    // It was told nothing.
    QCOMPARE(listener.nextConversation(), std::optional<QByteArray>(QByteArray()));
}

void TestInstanceLock::foreignAskerIsNotAnswered()
{
    if (!ForeignUser::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignUser::unavailable()));
    Start holder;
    QTRY_VERIFY2_WITH_TIMEOUT(HostProgram::storedVersion(dbPath()) == 3, qPrintable(holder.errors()), 20000);
    // The socket the holder listens on, opened to the other user through a link in a folder the user can reach.
    const QString socket = socketPath(dataDir());
    QVERIFY2(QFileInfo::exists(socket), qPrintable(socket));
    QTemporaryDir open(QStringLiteral("/tmp/plumeo-foreign-XXXXXX"));
    QVERIFY(open.isValid());
    // QTemporaryDir makes its folder for the owner alone; the other user needs search permission
    // to reach the link inside.
    QCOMPARE(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    const QString link = open.filePath(QStringLiteral("s"));
    // A hard link and not a symbolic one, which would lead the other user back through the
    // holder's own folders. Hard links cannot cross file systems, hence the skip.
    if (::link(QFile::encodeName(socket).constData(), QFile::encodeName(link).constData()) != 0)
        QSKIP("the socket lies on another file system than /tmp");
    // On Linux, connecting needs write permission on the socket file. The mode belongs to the
    // socket and not to the name, so the holder's own path changes with it.
    QCOMPARE(::chmod(QFile::encodeName(link).constData(), 0777), 0);

    ForeignProcess asker;
    QVERIFY(asker.ask(link));
    // Expects an optional that holds an empty array; an optional without a value would not equal
    // it.
    QCOMPARE(asker.nextConversation(), std::optional<QByteArray>(QByteArray()));
    QTRY_VERIFY2_WITH_TIMEOUT(holder.errors().contains(QStringLiteral("another user asked this copy: not answered")),
        qPrintable(holder.errors()), 10000);
    // Comes after the refusal has been logged, so the request has been dealt with and was not
    // taken for a second start.
    QVERIFY(!holder.errors().contains(QStringLiteral("a second start on this data folder")));
    QVERIFY(holder.isRunning());
}

void TestInstanceLock::noticeShowsWhatToDo()
{
    // With process number 0 the text leaves the number out.
    QVERIFY(!InstanceNotice::message(0).contains(QStringLiteral("进程号")));
    OvThemeUtils::install();
    for (const char *mode : {"light", "dark"}) {
        // Compared as a QByteArray, so the characters count and not the pointers. The variable is
        // set before the theme is told of the change, and each notice is built after both.
        qputenv("PLUMEO_SYSTEM_DARK", mode == QByteArrayLiteral("dark") ? "1" : "0");
        OvThemeUtils::systemAppearanceChanged();
        InstanceNotice notice(4321);
        // Connected before the notice is shown, so that no signal is missed.
        QSignalSpy finished(&notice, &InstanceNotice::finished);
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        OvMessageDialog *dialog = nullptr;
        // The search is repeated on each poll, as the dialog may come later than the window; the
        // assignment keeps the one found.
        QTRY_VERIFY((dialog = notice.findChild<OvMessageDialog *>()));
        QCOMPARE(dialog->title(), QStringLiteral("墨舟已在运行"));
        QVERIFY(dialog->message().contains(QStringLiteral("正在使用这些数据，但它没有响应")));
        // The label and the number are joined by a no-break space, which an ordinary space here
        // would not match.
        QVERIFY(dialog->message().contains(QStringLiteral("进程号\u00A04321")));
        // The card shows whole inside the window.
        auto *card = dialog->findChild<OvDialog *>();
        QVERIFY(card);
        // The geometry may still be empty right after the window is exposed, and the containment
        // check below needs the real one.
        QTRY_VERIFY(!card->cardGeometry().isEmpty());
        // cardGeometry is in the dialog's coordinates. With the dialog at (10, 0) in the notice, a
        // card at (40, 30) lands at (50, 30); its size stays the same.
        const QRect inWindow(card->mapTo(&notice, card->cardGeometry().topLeft()), card->cardGeometry().size());
        QVERIFY2(notice.rect().contains(inWindow),
            qPrintable(QStringLiteral("%1 in %2x%3")
                           .arg(KitTest::describe(inWindow))
                           .arg(notice.width())
                           .arg(notice.height())));
        // One picture for each mode, such as instance_notice_light.png. A picture that cannot be
        // saved fails the test.
        QVERIFY(notice.grab().save(QDir(TestEnv::outputDir(QStringLiteral("host")))
                                       .filePath(QStringLiteral("instance_notice_%1.png").arg(QLatin1String(mode)))));
        auto *button = dialog->findChild<QWidget *>(QStringLiteral("ovDialogConfirmButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // One click must bring exactly one finished signal.
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!notice.isVisible());
    }
    // Takes the override away and tells the theme again, so that later tests do not inherit the
    // dark look.
    qunsetenv("PLUMEO_SYSTEM_DARK");
    OvThemeUtils::systemAppearanceChanged();
}

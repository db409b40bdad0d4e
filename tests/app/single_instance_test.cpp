/*
 * Tests the single-instance guard. The first launch owns a local socket. Later launches send their
 * file lists over it and get a Claim back, and the first copy emits FilesArrived with absolute
 * paths. Start blocks until the first copy answers, and the first copy only answers while this
 * thread runs Qt events, so LaunchBeside runs each later launch on a thread of its own. The
 * fixture records each arrival in a vector that WaitForArrivals polls. Other cases cover a stale
 * socket file, unsafe folders, the default socket folder, a busy first copy, junk bytes, and
 * documents handed to the application's windows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "document/document_file.h"
#include "shell/launch.h"
#include "shell/single_instance.h"
#include "shell_test_support.h"
#include "windows/document_windows.h"
#include "windows/window1.h"

namespace {

using Claim = SingleInstance::Claim;

// A later launch, run beside the event loop of this one as a second process
// would be: its Start waits for answers this thread must give.
Claim LaunchBeside(const QString& socketPath, const QStringList& files) {
    // This thread polls done; the launch thread writes claim, and claim is read only after join,
    // which orders the write before the read.
    std::atomic<bool> done{false};
    Claim claim = Claim::Alone;
    std::thread launch([&] {
        SingleInstance later(socketPath);
        claim = later.Start(files, 3000);
        done = true;
    });
    // qWaitFor processes events while it waits, which lets the first copy's server read the
    // request and reply; 10 s is well above the 3000 ms given to Start.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    launch.join();
    return claim;
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        socketPath = dir.filePath(QStringLiteral("instance"));
    }

    // The first launch, recording what later launches hand over.
    std::unique_ptr<SingleInstance> First() {
        auto first = std::make_unique<SingleInstance>(socketPath);
        QObject::connect(first.get(), &SingleInstance::FilesArrived,
                         [this](const QStringList& files) { arrived.push_back(files); });
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; on a wrong claim the instance is still returned.
        EXPECT_EQ(first->Start({}), Claim::Primary);
        return first;
    }

    bool WaitForArrivals(size_t count) {
        // Events run during the wait so FilesArrived can fire; gives false if fewer than count
        // lists arrive within 5 s.
        return QTest::qWaitFor([&] { return arrived.size() >= count; }, 5000);
    }

    QTemporaryDir dir;
    QString socketPath;
    std::vector<QStringList> arrived;
};

TEST_F(SingleInstanceTest, ALaterLaunchHandsItsFilesOverAsAbsolutePaths) {
    auto first = First();
    // The file name holds a space, so the list must carry each name whole.
    const QString absolute = dir.filePath(QStringLiteral("a b.vtdc"));
    EXPECT_EQ(LaunchBeside(socketPath, {absolute, QStringLiteral("relative.vtdc")}),
              Claim::HandedOver);
    EXPECT_EQ(LaunchBeside(socketPath, {}), Claim::HandedOver);
    ASSERT_TRUE(WaitForArrivals(2));
    // The relative name is resolved against the current folder, which the launch thread shares
    // with this process.
    EXPECT_EQ(arrived[0], (QStringList{absolute, QDir::current().filePath("relative.vtdc")}));
    // A launch without files still arrives, as an empty list.
    EXPECT_EQ(arrived[1], QStringList());

    // Once the first has quit, the next launch serves in its place.
    first.reset();
    // Destroying the primary removes its socket file, so the next launch finds no server and
    // becomes primary itself.
    EXPECT_FALSE(QFileInfo::exists(socketPath));
    SingleInstance next(socketPath);
    EXPECT_EQ(next.Start({}), Claim::Primary);
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashIsReplaced) {
    // What a crashed first launch leaves: a socket file nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // bind creates the socket file at socketPath; closing it without listen leaves a file that
    // nobody accepts on.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socketPath);
    // sun_path must keep room for the terminating zero, which the zero-initialised address
    // supplies after the copy.
    ASSERT_LT(static_cast<size_t>(name.size()), sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    struct stat info {};
    // lstat checks the file itself rather than a link target, so the leftover is known to be a
    // socket.
    ASSERT_EQ(::lstat(name.constData(), &info), 0);
    ASSERT_TRUE(S_ISSOCK(info.st_mode));

    // First still claims Primary over the stale file and serves the later launch.
    auto first = First();
    EXPECT_EQ(LaunchBeside(socketPath, {dir.filePath("x.vtdc")}), Claim::HandedOver);
    ASSERT_TRUE(WaitForArrivals(1));
    EXPECT_EQ(arrived[0], QStringList{dir.filePath("x.vtdc")});
}

TEST_F(SingleInstanceTest, NoSocketInAFolderOthersCanWriteTo) {
    // Owner bits plus write access for others; the guard must refuse such a folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::WriteOther |
                                                      QFile::ExeOther | QFile::ReadOther));
    SingleInstance first(socketPath);
    // Alone means the guard neither serves nor hands over, and it creates no socket file.
    EXPECT_EQ(first.Start({}), Claim::Alone);
    EXPECT_FALSE(QFileInfo::exists(socketPath));
    // An empty socket path also yields Alone.
    EXPECT_EQ(SingleInstance(QString()).Start({}), Claim::Alone);
}

TEST_F(SingleInstanceTest, DefaultSocketIsInAFolderOfTheUsersOwn) {
    const QString path = SingleInstance::DefaultSocketPath();
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo folder(QFileInfo(path).absolutePath());
    EXPECT_TRUE(folder.isDir());
    EXPECT_FALSE(folder.isSymLink());
    // The folder must belong to the effective user, be writable by no one else, and not be the
    // shared temporary folder itself.
    EXPECT_EQ(folder.ownerId(), ::geteuid());
    EXPECT_FALSE(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther));
    EXPECT_NE(folder.canonicalFilePath(), QDir(QDir::tempPath()).canonicalPath());
}

// Without a runtime folder the guard must not live in the shared temporary
// folder, where another user can make "vantorel-<uid>" first and so switch
// it off: it lives under the user's home.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheGuardLivesUnderTheHome) {
    // Both variables are saved so they can be put back right after DefaultSocketPath reads them; a
    // null TMPDIR means it was unset, so it is unset again.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    // Plants the guard's per-user folder name inside the folder that TMPDIR will name.
    const QString planted =
        QDir(shared.path()).filePath(QStringLiteral("vantorel-%1").arg(::geteuid()));
    ASSERT_TRUE(QDir().mkdir(planted));
    ASSERT_TRUE(QFile::setPermissions(planted, QFileDevice::Permissions(0x7777)));
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    // Read with no runtime folder and TMPDIR aimed at the folder holding the planted one.
    const QString path = SingleInstance::DefaultSocketPath();
    qputenv("XDG_RUNTIME_DIR", runtime);
    if (tmp.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", tmp);
    }
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(QDir::homePath() + QLatin1Char('/'))) << qPrintable(path);
    const QFileInfo folder(QFileInfo(path).absolutePath());
    EXPECT_EQ(folder.ownerId(), ::geteuid());
    EXPECT_FALSE(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther));
    // The guard can become Primary at the home-based path.
    SingleInstance guard(path);
    EXPECT_EQ(guard.Start({}), Claim::Primary);
}

// A running copy that is busy past the wait: the launch says so and opens
// nothing, and the request it leaves queued is never acted on later.
TEST_F(SingleInstanceTest, ABusyFirstCopyNeverOpensAWithdrawnRequest) {
    auto first = First();
    Claim claim = Claim::Alone;
    // This thread runs no events meanwhile: the first copy is busy.
    std::thread launch([&] {
        SingleInstance later(socketPath);
        claim = later.Start({dir.filePath(QStringLiteral("z.vtdc"))}, 300);
    });
    launch.join();
    EXPECT_EQ(claim, Claim::NotResponding);
    // qWait runs events for 500 ms, which lets the first copy read the queued request; arrived
    // staying empty shows that request is dropped.
    QTest::qWait(500);
    EXPECT_TRUE(arrived.empty());
    // Once free again it serves the next launch.
    EXPECT_EQ(LaunchBeside(socketPath, {dir.filePath(QStringLiteral("y.vtdc"))}),
              Claim::HandedOver);
    ASSERT_TRUE(WaitForArrivals(1));
    // Exactly one arrival, and it is y, so the withdrawn z never came through.
    EXPECT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], QStringList{dir.filePath(QStringLiteral("y.vtdc"))});
}

TEST_F(SingleInstanceTest, WhatIsNotAFrameIsDropped) {
    auto first = First();
    const QByteArray junk[] = {
        QByteArray("hello, is anybody there?"),
        QByteArray("VTRL\xff\xff\xff\xff", 8),  // more than any launch sends
    };
    // Each payload must make the first copy close the connection: the socket reaching
    // UnconnectedState shows the close, and zero bytes available shows nothing was sent back.
    for (const QByteArray& bytes : junk) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        ASSERT_TRUE(socket.waitForConnected(3000));
        socket.write(bytes);
        socket.flush();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5000));
        EXPECT_EQ(socket.bytesAvailable(), 0);
    }
    // The first launch still serves.
    EXPECT_EQ(LaunchBeside(socketPath, {dir.filePath("y.vtdc")}), Claim::HandedOver);
    // One arrival, from the proper launch only; the junk added none.
    ASSERT_TRUE(WaitForArrivals(1));
    EXPECT_EQ(arrived.size(), 1u);
}

class SingleInstanceAppTest : public shell_test::ShellFixture {
  protected:
    QString WriteDocument(const char* name) {
        // A minimal document with one load; encodeName gives the path in the local 8-bit form that
        // WriteDocumentFile takes.
        vantorel::DocumentFileData data;
        data.z0 = 50;
        data.swrCircle = 2;
        data.loads.freqs = {7};
        data.loads.resistances = {25};
        data.loads.reactances = {-10};
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(vantorel::WriteDocumentFile(QFile::encodeName(path).toStdString(), data).ok());
        return path;
    }
    static size_t Windows() { return DocumentWindows::FrontToBack().size(); }
    // FrontToBack lists the document windows frontmost first; Front gives null when there are
    // none.
    static Window1* Front() {
        const auto windows = DocumentWindows::FrontToBack();
        return windows.empty() ? nullptr : windows.front();
    }
};

TEST_F(SingleInstanceAppTest, HandedOverDocumentsOpenAsWithinOneProcess) {
    const QString socketPath = dir.filePath(QStringLiteral("instance"));
    SingleInstance first(socketPath);
    ASSERT_EQ(first.Start({}), Claim::Primary);
    // Handed-over files go through launch::OpenDocuments, the same call used for a first launch;
    // app is the context object of the connection.
    QObject::connect(&first, &SingleInstance::FilesArrived, app.get(),
                     [this](const QStringList& files) { launch::OpenDocuments(*app, files); });
    const QString a = WriteDocument("a.vtdc");
    launch::OpenDocuments(*app, {a});
    ASSERT_EQ(Windows(), 1u);
    Window1* windowA = Front();
    ASSERT_NE(windowA, nullptr);
    // A new window now sits in front, so a later handover of a must bring windowA back to the
    // front.
    app->Event_NewDocument();
    ASSERT_EQ(Windows(), 2u);
    ASSERT_NE(Front(), windowA);

    // The document already open comes to the front; no second window.
    ASSERT_EQ(LaunchBeside(socketPath, {a}), Claim::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Front() == windowA; }, 5000));
    EXPECT_EQ(Windows(), 2u);

    // Another document gets a window of its own; a launch without
    // documents an empty one.
    const QString b = WriteDocument("b.vtdc");
    ASSERT_EQ(LaunchBeside(socketPath, {b}), Claim::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Windows() == 3u; }, 5000));
    EXPECT_EQ(QFileInfo(Front()->DataFile()).fileName(), "b.vtdc");
    ASSERT_EQ(LaunchBeside(socketPath, {}), Claim::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Windows() == 4u; }, 5000));
    EXPECT_TRUE(Front()->DataFile().isEmpty());
    // None of the handovers showed a message.
    EXPECT_TRUE(services.messages.isEmpty());
}

}  // namespace

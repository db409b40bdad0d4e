// The application's settings file under attack: a named pipe in its place
// and a constant-Q list no chart can draw.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/app_settings.h"
#include "platform/settings_file_check.h"

namespace {

TEST(SettingsFile, OnlyARegularFileOrNothingIsOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString regular = dir.filePath(QStringLiteral("regular.conf"));
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString fifo = dir.filePath(QStringLiteral("fifo.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(regular, dir.filePath(QStringLiteral("to-regular.conf"))));
    ASSERT_TRUE(QFile::link(fifo, dir.filePath(QStringLiteral("to-fifo.conf"))));

    EXPECT_EQ(UsableSettingsFile(regular), regular);
    EXPECT_EQ(UsableSettingsFile(dir.filePath(QStringLiteral("absent.conf"))),
              dir.filePath(QStringLiteral("absent.conf")));
    EXPECT_EQ(UsableSettingsFile(dir.filePath(QStringLiteral("to-regular.conf"))),
              dir.filePath(QStringLiteral("to-regular.conf")));
    EXPECT_EQ(SettingsFileProblem(fifo), QStringLiteral("is a named pipe"));
    EXPECT_EQ(UsableSettingsFile(fifo), QString());
    EXPECT_EQ(UsableSettingsFile(dir.filePath(QStringLiteral("to-fifo.conf"))), QString());
    EXPECT_EQ(UsableSettingsFile(dir.path()), QString());
    EXPECT_EQ(UsableSettingsFile(QStringLiteral("/dev/zero")), QString());
    // A hand-edited list of a hundred thousand Q values.
    const QString huge = dir.filePath(QStringLiteral("huge.conf"));
    QFile big(huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("[General]\nqValues=0.001");
    for (int i = 0; i < 100000; ++i) big.write(", 0.002");
    big.close();
    const QByteArray before = [&] {
        QFile f(huge);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(SettingsFileProblem(huge).startsWith(QStringLiteral("is larger than")));
    EXPECT_EQ(UsableSettingsFile(huge), QString());
    QFile after(huge);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "left as it is";
}

// A named pipe as Vantorel.conf: the recent files and chart settings read
// the defaults at once instead of waiting for a writer that never comes.
TEST(SettingsFile, ANamedPipeAsTheApplicationsSettingsDoesNotBlock) {
    const QString conf = AppSettings().IniFile();
    ASSERT_FALSE(conf.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(conf).absolutePath()));
    QFile::remove(conf);
    ASSERT_EQ(::mkfifo(QFile::encodeName(conf).constData(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread reader([&] {
        AppSettings settings;
        settings.reloadChartAids();
        settings.recentFiles();
        done = true;
    });
    for (int i = 0; i < 100 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(done.load());
    // Lets every blocked open (and its read) end, so the test ends too.
    while (!done) {
        const int fd = ::open(QFile::encodeName(conf).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    QFile::remove(conf);
}

// A list longer than a chart draws keeps the default and says so once; a
// list typed by hand without quotes (which QSettings reads as a list of
// texts) reads as the same list written by the application.
TEST(SettingsFile, AConstantQListLongerThanAChartDrawsKeepsTheDefault) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = dir.filePath(QStringLiteral("Vantorel.conf"));
    QByteArray list = "[Chart]\nqValues=1";
    for (int i = 2; i <= 40; ++i) list += ", " + QByteArray::number(i);
    const auto write = [&conf](const QByteArray& bytes) {
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    write(list);
    const std::vector<double> defaults =
        AppSettings(dir.filePath(QStringLiteral("none.conf"))).chartAids().qValues;
    testing::internal::CaptureStderr();
    AppSettings settings(conf);
    settings.reloadChartAids();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.chartAids().qValues, defaults);
    EXPECT_NE(said.find("the constant-Q list is not readable (At most 32 Q values)"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("not readable", said.find("not readable") + 1), std::string::npos)
        << "said once: " << said;

    write("[Chart]\nqValues=0.5, 2, 7\n");
    AppSettings typed(conf);
    EXPECT_EQ(typed.chartAids().qValues, (std::vector<double>{0.5, 2, 7}));
}

}  // namespace

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <string>

// Fontconfig and the Qt plugins keep process-lifetime allocations that
// LeakSanitizer would report on every GUI test; and its reading of the
// thread-local blocks of plugin libraries loaded later (libjpeg's) can
// crash it at exit after the test passed.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

// GUI tests run real widgets under Qt's offscreen platform, in the C
// locale, however they are started.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C", 1);
    // A home of its own for every test process: ctest runs tests in
    // parallel, and processes sharing one settings file would see each
    // other's settings change under them.
    std::string home =
        (std::filesystem::temp_directory_path() / "vantorel-app-tests-XXXXXX").string();
    const bool ownHome = mkdtemp(home.data()) != nullptr;
    if (ownHome) {
        setenv("HOME", home.c_str(), 1);
        // Qt wants a private runtime directory; the home is one.
        if (std::getenv("XDG_RUNTIME_DIR") == nullptr) setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        // No test may read or replace the user's own preferences.
        QStandardPaths::setTestModeEnabled(true);
        result = RUN_ALL_TESTS();
    }
    if (ownHome) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}

// Libraries opened on first use: a present one hands out working entry points, a missing library or entry point
// gives null with one log line, threads racing to the first use open it once, and one opened in the background
// serves the first use.
#include "engine/SharedLibrary.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>
#include <zlib.h>

using namespace engine;

namespace {

size_t linesWith(const LogCapture& log, const std::string& text)
{
    size_t n = 0;
    for (const std::string& line : log.lines())
        n += line.find(text) != std::string::npos;
    return n;
}

} // namespace

TEST(SharedLibrary, PresentLibraryHandsOutWorkingEntryPoints)
{
    SharedLibrary z("libz.so.1");
    auto* version = z.function<decltype(zlibVersion)>("zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version(), ZLIB_VERSION);
    auto* checksum = z.function<decltype(crc32)>("crc32");
    ASSERT_NE(checksum, nullptr);
    const char* text = "123456789"; // the check value every CRC-32 implementation is tested with
    EXPECT_EQ(checksum(0, reinterpret_cast<const Bytef*>(text), 9), 0xCBF43926u);
    EXPECT_TRUE(z.available());
}

TEST(SharedLibrary, MissingLibraryIsNullAndLoggedOnce)
{
    LogCapture log;
    SharedLibrary missing("libgrumbo-no-such-library.so.7");
    EXPECT_EQ(missing.function<void()>("anything"), nullptr);
    EXPECT_EQ(missing.function<void()>("anything_else"), nullptr);
    EXPECT_FALSE(missing.available());
    EXPECT_EQ(linesWith(log, "libgrumbo-no-such-library.so.7 could not be opened"), 1u);
}

TEST(SharedLibrary, MissingEntryPointIsNullAndNamed)
{
    LogCapture log;
    SharedLibrary z("libz.so.1");
    EXPECT_EQ(z.function<void()>("grumbo_no_such_function"), nullptr);
    EXPECT_TRUE(z.available());
    EXPECT_EQ(linesWith(log, "libz.so.1 has no grumbo_no_such_function"), 1u);
}

TEST(SharedLibrary, ThreadsRacingToTheFirstUseGetTheSameEntryPoint)
{
    SharedLibrary z("libz.so.1");
    std::vector<void*> found(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < found.size(); ++i)
        threads.emplace_back(
            [&, i] { found[i] = reinterpret_cast<void*>(z.function<decltype(zlibVersion)>("zlibVersion")); });
    for (std::thread& t : threads)
        t.join();
    for (void* f : found) {
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(f, found.front());
    }
}

// Opened on a thread of its own: a use right after waits for it, asking twice opens once, and a missing library
// is still named once.
TEST(SharedLibrary, OpenedInTheBackgroundServesTheFirstUse)
{
    LogCapture log;
    SharedLibrary z("libz.so.1");
    z.openInBackground();
    z.openInBackground();
    auto* version = z.function<decltype(zlibVersion)>("zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version(), ZLIB_VERSION);

    SharedLibrary missing("libgrumbo-no-such-library.so.7");
    missing.openInBackground();
    EXPECT_FALSE(missing.available());
    EXPECT_EQ(linesWith(log, "libgrumbo-no-such-library.so.7 could not be opened"), 1u);
}

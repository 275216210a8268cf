// The name cache: which names it holds (the least recently used go first), which it reads, and which reads it keeps
// while players are renamed, by this process or another.
#include <gtest/gtest.h>

#include <map>

#include "server/NameCache.h"

namespace {

using Names = std::vector<std::pair<int64_t, std::string>>;

// A store of names: counts its reads and can rename players in the middle of one, as another request would.
struct FakeStore {
    explicit FakeStore(std::map<int64_t, std::string> stored) : names(std::move(stored)) { }

    std::map<int64_t, std::string> names;
    int reads = 0;
    std::function<void()> duringRead;

    server::NameCache::Loader loader()
    {
        return [this](const std::vector<int64_t>& unos) {
            ++reads;
            Names found;
            for (int64_t uno : unos) {
                if (names.count(uno))
                    found.emplace_back(uno, names[uno]);
            }
            if (duringRead)
                std::exchange(duringRead, nullptr)();
            return found;
        };
    }
};

server::NameCache::Renamed renamedLog(std::vector<int64_t> unos)
{
    return [unos](int64_t, int64_t) { return std::optional<std::vector<int64_t>>(unos); };
}

} // namespace

TEST(NameCache, ReadsTheMissingNamesOfAListInOneLoadAndKeepsThem)
{
    FakeStore store({{1, "ann"}, {2, "bob"}, {3, "cy"}});
    server::NameCache cache(100);
    cache.follow(7, renamedLog({}));
    EXPECT_EQ(cache.namesOf({3, 1, 9}, store.loader()), (std::vector<std::string>{"cy", "ann", ""}));
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(cache.namesOf({1, 3, 2}, store.loader()), (std::vector<std::string>{"ann", "cy", "bob"}));
    EXPECT_EQ(store.reads, 2); // only bob was read
    EXPECT_EQ(cache.namesOf({2, 1, 3}, store.loader()), (std::vector<std::string>{"bob", "ann", "cy"}));
    EXPECT_EQ(store.reads, 2);
    EXPECT_EQ(cache.size(), 3u);
}

TEST(NameCache, HoldsItsSizeAndLetsTheLeastRecentlyUsedGo)
{
    FakeStore store({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
    server::NameCache cache(3);
    cache.follow(1, renamedLog({}));
    cache.namesOf({1, 2, 3}, store.loader());
    cache.namesOf({1}, store.loader()); // 2 is now the least recently used
    cache.namesOf({4}, store.loader());
    EXPECT_EQ(cache.size(), 3u);
    int before = store.reads;
    cache.namesOf({1, 3, 4}, store.loader());
    EXPECT_EQ(store.reads, before);
    cache.namesOf({2}, store.loader());
    EXPECT_EQ(store.reads, before + 1);
}

// Another process's renames drop only the renamed players; a read under way keeps every name but the renamed one.
TEST(NameCache, StaysWarmWhileOthersAreRenamed)
{
    FakeStore store({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
    server::NameCache cache(100);
    cache.follow(10, renamedLog({}));
    cache.namesOf({1, 2}, store.loader());
    store.names[2] = "b2";
    server::NameCache::Followed followed = cache.follow(11, renamedLog({2}));
    EXPECT_FALSE(followed.all);
    EXPECT_EQ(followed.renamed, std::vector<int64_t>{2});
    EXPECT_EQ(cache.namesOf({1, 2}, store.loader()), (std::vector<std::string>{"a", "b2"}));
    EXPECT_EQ(store.reads, 2);

    // Player 3 and player 5 are renamed (by others, then by this process) while 3 and 4 are being read.
    store.duringRead = [&] {
        store.names[3] = "c2";
        cache.follow(12, renamedLog({3}));
        cache.changed(5, "e", 13);
    };
    EXPECT_EQ(cache.namesOf({3, 4}, store.loader()), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(cache.namesOf({3, 4, 5}, store.loader()), (std::vector<std::string>{"c2", "d", "e"}));
    EXPECT_EQ(store.reads, 4); // 3 again, the stale read of it not kept; 4 and 5 from memory
}

TEST(NameCache, ARenameOfThisProcessRightAfterWhatItHoldsIsAppliedInPlace)
{
    FakeStore store({{1, "a"}});
    server::NameCache cache(100);
    cache.follow(4, renamedLog({}));
    cache.changed(1, "a2", 5);
    EXPECT_EQ(cache.namesOf({1}, store.loader()), std::vector<std::string>{"a2"});
    EXPECT_EQ(store.reads, 0);
    // After a gap the name is dropped and read again.
    cache.changed(1, "a3", 7);
    store.names[1] = "a3";
    EXPECT_EQ(cache.namesOf({1}, store.loader()), std::vector<std::string>{"a3"});
    EXPECT_EQ(store.reads, 1);
}

TEST(NameCache, ALogThatLacksChangesDropsEveryName)
{
    FakeStore store({{1, "a"}, {2, "b"}});
    server::NameCache cache(100);
    cache.follow(1, renamedLog({}));
    cache.namesOf({1, 2}, store.loader());
    EXPECT_TRUE(cache.follow(5, [](int64_t, int64_t) { return std::optional<std::vector<int64_t>>(); }).all);
    EXPECT_EQ(cache.size(), 0u);
    // Before any version is known nothing read is kept.
    server::NameCache cold(100);
    cold.namesOf({1}, store.loader());
    EXPECT_EQ(cold.size(), 0u);
}

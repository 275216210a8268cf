// Engine services under load: durable settings writes (a few hundred a second is the goal) and sprite-sheet parsing.
#include "engine/Plist.h"
#include "engine/UserDefault.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A store about the size the game keeps (some forty keys), on the disk the temp directory lives on.
void BM_UserDefaultSet(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "grumbo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temp directory");
        return;
    }
    engine::UserDefault::setPath(pattern + "/UserDefault.txt");
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (int i = 0; i < 40; ++i)
        store->setStringForKey("key_" + std::to_string(i), "value " + std::to_string(i * 7919));
    int n = 0;
    for (auto _ : state)
        store->setIntegerForKey("point", ++n);
    state.SetItemsProcessed(state.iterations());
    engine::UserDefault::setPath(pattern + "/unused.txt");
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_UserDefaultSet)->Unit(benchmark::kMicrosecond);

// A sheet of 200 frames, as the game's biggest sheets have.
void BM_PlistSheetParse(benchmark::State& state)
{
    std::string xml = "<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (int i = 0; i < 200; ++i)
        xml += "<key>pig_" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(i) +
            ",4},{60,50}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
            "<key>sourceSize</key><string>{60,50}</string></dict>";
    xml += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Plist::parse(xml));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_PlistSheetParse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// The grumbo binary: reads the command line, prepares the writable directory and the clock, and runs the
// game loop on a backend.
#include "Classes/GameApplication.h"
#include "Classes/LoadingScene.h"
#include "Classes/PuzzleScene.h"
#include "Classes/ServerRequest.h"
#include "Classes/Translation.h"
#include "engine/Clock.h"
#include "engine/DemoScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "host/ContentDatabase.h"
#include "host/GalleryScene.h"
#include "host/HostRun.h"
#include "host/SimulateCommand.h"
#include "host/StageEditorScene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    std::string dataDir;
    std::string assets;
    bool headless = false;
    std::optional<double> runFor;
    std::optional<int64_t> clock;
    std::optional<int> stage;
    std::optional<int> endlessKinds;
    bool help = false;
    int windowWidth = 640;
    int windowHeight = 960;
    std::string screenshot;
    std::string script;
    bool gallery = false;
    bool demo = false;
    bool windowSizeChosen = false;
    engine::sdl::RendererChoice renderer = engine::sdl::RendererChoice::Auto;
    std::optional<SimulateRequest> simulate;
    std::string language;      // --lang: wins over the stored choice and the locale
    std::optional<int> editor; // the stage the editor opens
    std::string content;       // the content files the editor edits or the simulator plays
};

// The value of a whole-number option within [low, high].
bool parseWhole(const std::string& text, long long low, long long high, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    // Trailing text as in "12x" fails the end test. strtoll saturates on overflow, which lands
    // outside every range the option table passes in. `out` is written even when the answer is
    // false.
    return !text.empty() && end && *end == '\0' && out >= low && out <= high;
}

// The simulation settings, made on first use by any of the simulator's options.
SimulateRequest& simulation(Options& o)
{
    if (!o.simulate)
        o.simulate.emplace();
    return *o.simulate;
}

// One command-line option. `apply` gets the value (empty for flags) and says whether it was acceptable.
struct OptionRow {
    const char* name;
    const char* value; // null for a flag
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;
};

// Takes whatever strtod reads to the end of the text, so "1.5" and "1e3" both pass; range and
// wholeness are left to the caller.
bool parseNumber(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// `width` and `height` change only when the whole text is acceptable.
bool parseWindowSize(const std::string& text, int& width, int& height)
{
    unsigned w = 0, h = 0;
    // `extra` catches trailing text: "640x960" converts three items, "640x960p" converts four and
    // is refused, and "640" stops after one.
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    // The upper limit also catches negative sizes, which %u wraps round to very large numbers.
    if (w < 32 || h < 32 || w > 8192 || h > 8192)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

const std::vector<OptionRow>& optionTable()
{
    static const std::vector<OptionRow> rows = {
        {"--data-dir", "DIR", "the writable directory (default $XDG_DATA_HOME/grumbo)",
         [](Options& o, const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--assets", "DIR",
         "the generated asset directory (default: beside the binary, or the install's share/games/grumbo)",
         [](Options& o, const std::string& v) {
             o.assets = v;
             return !v.empty();
         }},
        {"--headless", nullptr, "no window: virtual time as fast as the CPU allows",
         [](Options& o, const std::string&) {
             o.headless = true;
             return true;
         }},
        {"--run-for", "SECONDS", "quit after that much game time",
         [](Options& o, const std::string& v) {
             double s = 0;
             if (!parseNumber(v, s) || s < 0)
                 return false;
             o.runFor = s;
             return true;
         }},
        {"--clock", "SECONDS", "start the device clock at this Unix time; it runs on with game time",
         [](Options& o, const std::string& v) {
             double s = 0;
             if (!parseNumber(v, s) || s < 0)
                 return false;
             o.clock = static_cast<int64_t>(s);
             return true;
         }},
        {"--server", "URL", "base address of the game server (default http://127.0.0.1:8470)",
         [](Options&, const std::string& v) { return ServerRequest::setBaseUrl(v); }},
        {"--stage", "N", "straight into stage N (1 to 99)",
         [](Options& o, const std::string& v) {
             double n = 0;
             if (!parseNumber(v, n) || n < 1 || n > 99 || n != static_cast<int>(n))
                 return false;
             o.stage = static_cast<int>(n);
             return true;
         }},
        {"--endless", "K", "straight into the endless mode with K pig kinds (4, 5 or 6)",
         [](Options& o, const std::string& v) {
             double k = 0;
             if (!parseNumber(v, k) || (k != 4 && k != 5 && k != 6))
                 return false;
             o.endlessKinds = static_cast<int>(k);
             return true;
         }},
        {"--window", "WxH", "the window size in pixels (default 640x960, shrunk to fit the screen)",
         [](Options& o, const std::string& v) {
             o.windowSizeChosen = true;
             return parseWindowSize(v, o.windowWidth, o.windowHeight);
         }},
        {"--renderer", "gl|software|auto", "how the window draws (default auto: software when GL would be)",
         [](Options& o, const std::string& v) { return engine::sdl::parseRendererChoice(v, o.renderer); }},
        {"--lang", "en|zh", "the language of the texts (default: the settings' choice, else the locale's)",
         [](Options& o, const std::string& v) {
             o.language = v;
             return Translation::isKnown(v);
         }},
        {"--screenshot", "FILE", "save the last frame as a PNG (works headless)",
         [](Options& o, const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--script", "FILE", "timed input: lines like '1.5 touch 160 240' (window pixels, game seconds)",
         [](Options& o, const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"--demo", nullptr, "show the engine's own demo scene (needs no assets)",
         [](Options& o, const std::string&) {
             o.demo = true;
             return true;
         }},
        {"--gallery", nullptr, "show every generated picture with its name",
         [](Options& o, const std::string&) {
             o.gallery = true;
             return true;
         }},
        {"--simulate", "N|all", "play stage N (or every stage) with a simulated player and report",
         [](Options& o, const std::string& v) {
             long long n = 0;
             if (v != "all" && !parseWhole(v, 1, 9999, n))
                 return false;
             simulation(o).stages = v;
             return true;
         }},
        {"--plays", "P", "simulated plays per stage (default 100)",
         [](Options& o, const std::string& v) {
             long long n = 0;
             return parseWhole(v, 1, 1000000, n) && (simulation(o).settings.plays = static_cast<int>(n), true);
         }},
        {"--seed", "S", "play i starts from --clock S + i (default 1700000000)",
         [](Options& o, const std::string& v) {
             long long n = 0;
             return parseWhole(v, 0, 1LL << 40, n) && (simulation(o).settings.seed = n, true);
         }},
        {"--player", "greedy|random", "how the simulated player picks its moves (default greedy)",
         [](Options& o, const std::string& v) {
             auto kind = StagePlayer::kindNamed(v);
             if (!kind)
                 return false;
             simulation(o).settings.player = *kind;
             simulation(o).playerName = v;
             return true;
         }},
        {"--jobs", "J", "parallel processes for the simulated stages (default: one per core)",
         [](Options& o, const std::string& v) {
             long long n = 0;
             return parseWhole(v, 1, 1024, n) && (simulation(o).jobs = static_cast<int>(n), true);
         }},
        {"--out", "FILE", "write the simulation report as CSV",
         [](Options& o, const std::string& v) {
             simulation(o).out = v;
             return !v.empty();
         }},
        {"--trace", "FILE", "write each simulated play's moves as a --script file",
         [](Options& o, const std::string& v) {
             simulation(o).settings.trace = v;
             return !v.empty();
         }},
        {"--play-log", "FILE", "write every simulated play as a CSV row (FILE.stageN per stage with several)",
         [](Options& o, const std::string& v) {
             simulation(o).settings.playLog = v;
             return !v.empty();
         }},
        {"--editor", nullptr, "[N] the stage editor, on stage N (default 1); needs the content files (--content)",
         [](Options& o, const std::string&) {
             o.editor = 1;
             return true;
         }},
        {"--content", "DIR",
         "the content files (stages.sql, ...) the editor edits and --simulate plays (default: the "
         "source tree's content/ for a build-tree binary)",
         [](Options& o, const std::string& v) {
             o.content = v;
             return !v.empty();
         }},
        {"--help", nullptr, "this text",
         [](Options& o, const std::string&) {
             o.help = true;
             return true;
         }},
    };
    return rows;
}

void printUsage()
{
    std::printf("usage: grumbo [options]\n");
    for (const OptionRow& row : optionTable()) {
        // The left column is padded to 20 characters but never cut; a longer one, such as the 22
        // characters of "--player greedy|random", just pushes its help text to the right.
        std::string left = std::string(row.name) + (row.value ? std::string(" ") + row.value : "");
        std::printf("  %-20s %s\n", left.c_str(), row.help);
    }
}

// Matches the full name only, with no abbreviations, and returns null for an unknown one. The row
// belongs to the static table, so the caller must not free it.
const OptionRow* findOption(std::string_view name)
{
    for (const OptionRow& row : optionTable())
        if (name == row.name)
            return &row;
    return nullptr;
}

// Fills `out`; on a bad command line returns the one-line error to print.
std::optional<std::string> parseCommandLine(int argc, char** argv, Options& out)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionRow* row = findOption(arg);
        if (!row)
            return "unknown option " + arg + " (see --help)";
        if (row->value && !inlineValue) {
            if (i + 1 >= argc)
                return arg + " needs a value " + row->value;
            value = argv[++i];
        } else if (!row->value && inlineValue) {
            return arg + " takes no value";
        }
        if (!row->apply(out, value))
            return "bad value for " + arg + ": '" + value + "'";
        // The editor's stage number is optional: a whole number right after --editor.
        long long stage = 0;
        if (arg == "--editor" && i + 1 < argc && std::string(argv[i + 1]).rfind("-", 0) != 0) {
            if (!parseWhole(argv[i + 1], 1, 9999, stage))
                return std::string("bad value for --editor: '") + argv[i + 1] + "'";
            out.editor = static_cast<int>(stage);
            i++;
        }
    }
    return std::nullopt;
}

// A variable that is set but empty counts as unset. With neither of them, the directory is a
// relative one under the current working directory.
std::string defaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/grumbo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/grumbo";
    return ".grumbo";
}

// An existing directory is no error, since create_directories then leaves `ec` clear. This has to
// succeed before the game starts, because main reads the writable path back from FileUtils for the
// host.
bool prepareDataDir(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "grumbo: cannot create the data directory %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    return engine::FileUtils::getInstance()->setWritablePath(dir);
}

// What the game's scenes need that the asset root lacks ("" when nothing is missing): they read the game
// database and the pictures of one of the two resolution folders.
std::string missingAssets(const std::string& root)
{
    namespace fs = std::filesystem;
    // The overloads taking an error code don't throw, so a path that can't be examined simply
    // counts as missing.
    std::error_code ec;
    std::vector<std::string> missing;
    if (!fs::is_regular_file(fs::path(root) / "data.db", ec))
        missing.push_back("data.db");
    // One of the two folders is enough; only when both are absent are they reported, as a single
    // entry.
    if (!fs::is_directory(fs::path(root) / "SD", ec) && !fs::is_directory(fs::path(root) / "HD", ec))
        missing.push_back("SD/, HD/");
    std::string text;
    for (const std::string& m : missing)
        text += (text.empty() ? "" : ", ") + m;
    return text;
}

// `relative` from the binary's own directory, or "" when the binary cannot be found.
std::string besideBinary(const char* relative)
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (exe.parent_path() / relative).lexically_normal().string();
}

// Where a build or an install keeps the assets: build/host/grumbo beside build/assets, games/grumbo beside
// share/games/grumbo (or wherever the install put them), then the prefix the binary was configured for.
std::vector<std::string> assetCandidates()
{
    std::vector<std::string> out;
    if (std::string build = besideBinary("../assets"); !build.empty()) {
        out.push_back(build);
        out.push_back(besideBinary(GRUMBO_ASSETS_FROM_BINDIR));
    }
    out.push_back(GRUMBO_INSTALL_DATADIR);
    return out;
}

// --assets wins; otherwise the first candidate that holds the game's assets (or the first one, to name it).
std::string findAssets(const Options& options)
{
    // Returned without a look inside; checkAssets then names this directory if something is
    // lacking, rather than another one being picked silently.
    if (!options.assets.empty())
        return options.assets;
    std::vector<std::string> candidates = assetCandidates();
    for (const std::string& dir : candidates)
        if (missingAssets(dir).empty())
            return dir;
    return candidates.front();
}

// The engine demo draws without assets; anything of the game stops at once with a one-line error without them,
// rather than running a black screen.
bool checkAssets(const Options& options)
{
    // The exemption holds only when the demo is what will really run. main prefers a stage, the
    // endless mode and the gallery over the demo, so --demo together with --stage still needs the
    // assets.
    if (options.demo && !options.gallery && !options.stage && !options.endlessKinds && !options.simulate)
        return true;
    std::string missing = missingAssets(options.assets);
    if (!missing.empty())
        std::fprintf(stderr, "grumbo: no game assets in %s (%s not found)\n", options.assets.c_str(), missing.c_str());
    return missing.empty();
}

// An empty path leaves the engine's asset root as it is.
void setAssetRoot(const std::string& assets)
{
    if (!assets.empty())
        // Absolute, so a found path is never taken for another asset name and looked up again under the root.
        engine::FileUtils::getInstance()->setAssetRoot(std::filesystem::absolute(assets).string());
}

// The catalogues beside the asset folder (build/locale beside build/assets), those of the install the binary lies in
// (share/locale under the prefix of games/grumbo), else those of the prefix the binary was configured for.
std::string findLocaleDir(const std::string& assets)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root = fs::absolute(assets, ec).lexically_normal();
    if (!root.has_filename())
        root = root.parent_path();
    fs::path beside = root.parent_path() / "locale";
    if (fs::is_directory(beside, ec))
        return beside.string();
    std::string installed = besideBinary(GRUMBO_LOCALE_FROM_BINDIR);
    if (!installed.empty() && fs::is_directory(installed, ec))
        return installed;
    return GRUMBO_INSTALL_LOCALEDIR;
}

// The texts' language for this start; an unreadable catalogue leaves the game in Chinese with a log line.
void chooseLanguage(const Options& options)
{
    Translation::setLocaleDir(findLocaleDir(options.assets));
    Translation::setLanguage(
        Translation::chooseLanguage(options.language, [](const char* name) { return std::getenv(name); }));
}

// The content files: --content, else the source tree's when this binary is the one its build tree made.
std::string contentDir(const Options& options)
{
    if (!options.content.empty())
        return options.content;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !fs::equivalent(exe, GRUMBO_BUILT_AT, ec) || ec)
        return "";
    fs::path content = fs::path(GRUMBO_SOURCE_DIR) / "content";
    return fs::exists(content / "stages.sql", ec) ? content.string() : "";
}

// A scratch directory of its own, removed again by `dropTemporaryDir`; "" when none can be made.
std::string makeTemporaryDir(const char* name)
{
    // In memory where there is one: each play stores its settings, and those writes are synced to disk.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/" + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

// Simulated plays never touch the player's own data: without --data-dir they run in a directory of their own.
int simulate(Options& options)
{
    SimulateRequest& request = *options.simulate;
    if (request.stages.empty()) {
        std::fprintf(stderr, "grumbo: the simulator's options need --simulate N|all\n");
        return 2;
    }
    std::string dir = options.dataDir;
    bool temporary = dir.empty();
    if (temporary) {
        dir = makeTemporaryDir("grumbo-sim");
        if (dir.empty()) {
            std::fprintf(stderr, "grumbo: cannot make a directory for the simulation\n");
            return 1;
        }
    }
    if (!prepareDataDir(dir))
        return 1;
    setAssetRoot(options.assets);
    request.dataDir = std::filesystem::absolute(dir).string();
    request.assets = options.assets.empty() ? "" : std::filesystem::absolute(options.assets).string();
    request.settings.windowWidth = options.windowWidth;
    request.settings.windowHeight = options.windowHeight;
    engine::Director::getInstance()->setFrameSize(
        engine::Size(float(options.windowWidth), float(options.windowHeight)));
    static GameApplication application;
    GameApplication::setFirstSceneFactory([] { return engine::Scene::create(); });
    // With --content the stages are the ones in those files, not the built data.db.
    std::string content = options.content.empty() ? "" : std::filesystem::absolute(options.content).string();
    request.content = content;
    bool installed = true;
    int code = runSimulate(request, [&] {
        application.applicationDidFinishLaunching();
        std::string error;
        if (!content.empty() && !ContentDatabase::write(request.dataDir + "/data.db", content, {}, error)) {
            std::fprintf(stderr, "grumbo: %s\n", error.c_str());
            installed = false;
        }
    });
    if (!installed)
        code = 1;
    engine::Director::getInstance()->reset();
    if (temporary) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return code;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Decoded pictures come and go by the megabyte: with a fixed threshold each one is mapped on its own and goes
    // back to the system when let go, instead of glibc raising the threshold and keeping them in its heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Options options;
    if (auto error = parseCommandLine(argc, argv, options)) {
        std::fprintf(stderr, "grumbo: %s\n", error->c_str());
        return 2;
    }
    if (options.help) {
        printUsage();
        return 0;
    }
    options.assets = findAssets(options);
    if (!checkAssets(options))
        return 2;
    if (options.simulate)
        return simulate(options);
    // The editor plays and simulates in a directory of its own, so trying a stage never touches the player's data.
    std::string editorDir;
    if (options.editor) {
        options.content = contentDir(options);
        if (options.content.empty()) {
            std::fprintf(stderr, "grumbo: --editor needs --content DIR (the content/ folder of a source tree)\n");
            return 2;
        }
        editorDir = makeTemporaryDir("grumbo-editor");
        if (editorDir.empty()) {
            std::fprintf(stderr, "grumbo: cannot make a directory for the editor\n");
            return 1;
        }
        if (options.dataDir.empty())
            options.dataDir = editorDir + "/data";
    }
    if (!prepareDataDir(options.dataDir.empty() ? defaultDataDir() : options.dataDir))
        return 1;
    setAssetRoot(options.assets);
    chooseLanguage(options);
    if (options.clock)
        engine::Clock::set(*options.clock);

    HostRunOptions run;
    run.headless = options.headless;
    run.windowWidth = options.windowWidth;
    run.windowHeight = options.windowHeight;
    run.windowSizeChosen = options.windowSizeChosen;
    run.renderer = options.renderer;
    run.runFor = options.runFor;
    run.screenshot = options.screenshot;
    run.writableDir = engine::FileUtils::getInstance()->getWritablePath();
    if (!options.script.empty()) {
        std::string error;
        run.script = InputScript::load(options.script, error);
        if (!run.script) {
            std::fprintf(stderr, "grumbo: script %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
    }

    // The application sets up the display for the window and starts the first scene: a stage or the endless
    // mode, the gallery, the engine demo when asked, else the game's loading scene.
    static GameApplication application;
    bool editorFailed = false;
    if (options.editor) {
        StageEditorScene::Options editor;
        editor.contentDir = std::filesystem::absolute(options.content).string();
        editor.stage = *options.editor;
        editor.binary = "/proc/self/exe";
        editor.assets = std::filesystem::absolute(options.assets).string();
        editor.workDir = editorDir;
        GameApplication::setFirstSceneFactory([editor, &editorFailed]() -> engine::RefPtr<engine::Scene> {
            LoadingScene::loadSheets();
            std::string error;
            std::string db = engine::FileUtils::getInstance()->getWritablePath() + "data.db";
            engine::RefPtr<engine::Scene> scene = ContentDatabase::write(db, editor.contentDir, {}, error)
                ? StageEditorScene::scene(editor, error)
                : nullptr;
            if (!scene) {
                std::fprintf(stderr, "grumbo: editor: %s\n", error.c_str());
                editorFailed = true;
                engine::Director::getInstance()->end();
            }
            return scene;
        });
    } else if (options.stage || options.endlessKinds) {
        GameApplication::setFirstSceneFactory([options] {
            // What the loading scene would have loaded: the item, character and catalogue pictures.
            LoadingScene::loadSheets();
            if (options.stage)
                engine::UserDefault::getInstance()->setIntegerForKey("stage_no", *options.stage);
            return PuzzleScene::startedScene(options.endlessKinds.has_value(), options.endlessKinds.value_or(0));
        });
    } else if (options.gallery) {
        GameApplication::setFirstSceneFactory([] { return GalleryScene::scene(); });
    } else if (options.demo) {
        GameApplication::setFirstSceneFactory([] { return engine::DemoScene::scene(); });
    } else {
        GameApplication::setFirstSceneFactory([] { return LoadingScene::scene(); });
    }
    int code = runHost(std::move(run), [&] { application.applicationDidFinishLaunching(); });
    engine::Director::getInstance()->reset();
    if (!editorDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(editorDir, ec);
    }
    return editorFailed ? 2 : code;
}

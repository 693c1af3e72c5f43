#include "app/App.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/OutboxAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/store/DataDir.h"
#include "platform/store/SqliteIntStore.h"
#include "progress/ProgressStore.h"
#include "tools/AllTypes.h"

namespace zk {
namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

constexpr double kHeadlessFrame = 1.0 / 60.0;

}  // namespace

std::string startScene() {
    // Richest first; the list grows as the game does.
    static const char* preference[] = {"splash",     "Menu", "ZUV_bicycle_FullSuspension",
                                       "test_track", "demo", "hello"};
    Engine probe;
    for (const char* name : preference) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(probe.scenePath(name), ec)) return name;
    }
    return "hello";
}

int runApp(const AppOptions& options, std::ostream& out, std::ostream& err) {
    Random::seed(options.seed);
    std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;

    if (!options.exportAnalytics.empty()) {
        std::filesystem::path outbox = dataDir / OutboxAnalytics::fileName;
        try {
            std::size_t n;
            if (options.exportAnalytics == "-") {
                n = exportJsonLines(outbox, out);
            } else {
                std::ofstream file(options.exportAnalytics);
                if (!file) {
                    err << "cannot write " << options.exportAnalytics << "\n";
                    return 1;
                }
                n = exportJsonLines(outbox, file);
            }
            err << "exported " << n << " events from " << outbox << "\n";
            return 0;
        } catch (const std::exception& e) {
            err << e.what() << "\n";
            return 1;
        }
    }

    // Read the script before anything starts, so a typo costs nothing.
    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            err << "cannot read script " << options.script << "\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        script = ScriptRunner::parse(ss.str(), options.script.string(), error);
        if (!error.empty()) {
            err << error << "\n";
            return 2;
        }
    }

    ProgressStore::install(openIntStore(dataDir));
    registerAllTypes();

    Engine engine;
    Analytics::install(std::make_unique<OutboxAnalytics>(dataDir, [] {
        return Engine::hasCurrent() ? Engine::current().frameTime().gameTime : 0.0;
    }));
    engine.addSystem(std::make_shared<InputSystem>());
    if (!options.headless) {
        Log::warning("no window backend in this build yet: running headless");
    }
    if (!options.screenshot.empty())
        Log::warning("--screenshot: this build cannot draw frames yet");
    if (options.autopilot) Log::warning("--autopilot: this build has no autopilot yet");

    for (const auto& [key, value] : options.sets)
        ProgressStore::WriteInt(key, value);

    std::string scene = options.scene.empty() ? startScene() : options.scene;
    try {
        engine.loadScene(scene);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        ProgressStore::install(nullptr);
        Analytics::install(nullptr);
        return 1;
    }
    Log::info("scene '" + scene + "' is running");

    auto runFrame = [&] { engine.frame(kHeadlessFrame); };
    int code = 0;
    if (!options.script.empty()) {
        ScriptRunner runner(engine, options.script.string(), std::move(script), runFrame, out);
        code = runner.run();
        if (code != 0) err << runner.failure() << "\n";
    } else {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        for (long i = 0; (options.frames < 0 || i < options.frames) && !g_stop; ++i)
            runFrame();
    }
    Log::info("stopped after " + std::to_string(engine.frameTime().frameCount) + " frames, " +
              std::to_string(engine.frameTime().gameTime) + " game seconds");
    // The store and outbox close while the log still runs, so their last words are heard.
    ProgressStore::install(nullptr);
    Analytics::install(nullptr);
    return code;
}

}  // namespace zk

#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/AllTypes.h"
#include "app/ScriptRunner.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/OutboxAnalytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/input/Bindings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TiltEmulation.h"
#include "platform/java/DesktopJavaRuntime.h"
#include "platform/render/Quality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SystemDevice.h"
#include "platform/store/DataDir.h"
#include "platform/store/MemoryIntStore.h"
#include "platform/store/SqliteIntStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progress/ProgressStore.h"
#include "progress/QualityRule.h"
#include "runs/RunPlayer.h"
#include "runs/RunRecorder.h"
#include "runs/Runs.h"
#include "tools/Autopilot.h"
#include "tools/MiniAutopilot.h"
#include "ui/TurnCard.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebDevice.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebInput.h"
#endif

namespace zk {
namespace {

// The signal that asked the game to end (SIGINT, SIGTERM), or 0. The game then ends at the next
// frame the way it ends when the player quits: store and outbox closed.
volatile std::sig_atomic_t g_signal = 0;
void onSignal(int sig) {
    g_signal = sig;
}
void catchStopSignals() {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

// Scripts are short text files; anything else (a device, a directory, a huge file) is a mistake
// that must not be read until memory runs out.
constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;

constexpr double kHeadlessFrame = 1.0 / 60.0;
// How often an advising autopilot says its wish, in game seconds.
constexpr double kAdviceEvery = 0.1;

// First in every frame: the window's events, then the key and gamepad bindings of the virtual
// input layer, then the edges of all of them become this frame's.
class AppInput : public InputSystem {
  public:
    explicit AppInput(Window* window) : window_(window), bindings_(InputBindings::defaults()) {}
    bool quit() const { return quit_; }

  protected:
    void pollDevices() override {
        Input& input = Input::of(engine());
        if (window_ && !window_->pumpEvents(input)) quit_ = true;
        bindings_.apply(input);
    }

  private:
    Window* window_;
    InputBindings bindings_;
    bool quit_ = false;
};

// What the window tells the app beside its input goes to the app's own engine: the app's pause
// and the drawable's size.
class AppWindowEvents : public WindowEvents {
  public:
    explicit AppWindowEvents(Engine& engine) : engine_(engine) {}
    void appPaused(bool paused) override { engine_.setAppPaused(paused); }
    void resized(int width, int height) override { Screen::of(engine_).set(width, height); }

  private:
    Engine& engine_;
};

}  // namespace

static int runGame(Engine& engine, Window* window, const AppOptions& options,
                   const std::filesystem::path& dataDir, std::vector<ScriptCommand> script,
                   std::optional<Run> replay, std::ostream& out, std::ostream& err);

std::string startScene(const Engine& engine) {
    // Richest first; the list grows as the game does.
    static const char* preference[] = {"splash",     "Menu", "ZUV_bicycle_FullSuspension",
                                       "test_track", "demo", "hello"};
    for (const char* name : preference) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(engine.scenePath(name), ec)) return name;
    }
    return "hello";
}

int runApp(const AppOptions& options, std::ostream& out, std::ostream& err) {
    std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;

    if (!options.exportAnalytics.empty()) {
        std::filesystem::path outbox = dataDir / OutboxAnalytics::fileName;
        try {
            std::size_t n;
            std::int64_t dropped = 0;
            if (options.exportAnalytics == "-") {
                n = exportJsonLines(outbox, out, &dropped);
            } else {
                std::ofstream file(options.exportAnalytics);
                if (!file) {
                    err << "cannot write " << options.exportAnalytics << "\n";
                    return 1;
                }
                n = exportJsonLines(outbox, file, &dropped);
            }
            err << "exported " << n << " events from " << outbox;
            if (dropped > 0)
                err << "; " << dropped << " older events were dropped when the outbox was full";
            err << "\n";
            return 0;
        } catch (const std::exception& e) {
            err << e.what() << "\n";
            return 1;
        }
    }

    // Read the script before anything starts, so a typo costs nothing.
    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.script, ec)) {
            err << "script " << options.script << " is not a regular file\n";
            return 2;
        }
        if (std::filesystem::file_size(options.script, ec) > kMaxScriptBytes) {
            err << "script " << options.script << " is larger than " << (kMaxScriptBytes >> 20)
                << " MB\n";
            return 2;
        }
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

    // A run file to play is read whole and checked before anything starts.
    std::optional<Run> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = readRunFile(options.replay, error);
        if (!replay) {
            err << error << "\n";
            return 2;
        }
    }

    // A screenshot goes into a folder that exists; none is made on the way.
    if (!options.screenshot.empty()) {
        std::error_code ec;
        const std::filesystem::path folder = options.screenshot.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            err << "--screenshot: the folder " << folder << " does not exist\n";
            return 2;
        }
    }

    catchStopSignals();
    registerAllTypes();
    // The engine holds the renderer, whose GL objects must go before the window's context, and
    // the store and outbox, which close as it goes while the log still runs, so their last
    // words are heard. It runs before the window opens, which reports its size to it.
    auto engine = std::make_unique<Engine>();
    Random::of(*engine).seed(options.seed);
    if (replay) {
        // A replay rides the level again without paying, unlocking or reporting anything.
        ProgressStore::install(*engine, std::make_unique<MemoryIntStore>());
        Analytics::install(*engine, std::make_unique<RecordingAnalytics>());
    } else {
        ProgressStore::install(*engine, openIntStore(dataDir));
        Analytics::install(*engine, std::make_unique<OutboxAnalytics>(dataDir, [e = engine.get()] {
            return e->frameTime().gameTime;
        }));
    }
    // The system's backends of the device services and of the Java runtime's clipboard.
#ifdef __EMSCRIPTEN__
    Device::of(*engine).setBackend(web::makeWebDeviceBackend());
#else
    Device::of(*engine).setBackend(makeSystemDeviceBackend());
#endif
    auto java =
        std::make_unique<DesktopJavaRuntime>(std::shared_ptr<Clipboard>(makeSdlClipboard()));
    // A desktop has no share sheet: where the shared text went is said on screen as well.
    java->notice = [e = engine.get()](const std::string& text) {
        Log::info(text);
        if (auto* ui = e->service<UiSystem>()) ui->showNotice(text);
    };
    JavaRuntime::set(*engine, std::move(java));

    // A screenshot of a headless run (asked on the command line or by the script) is drawn by
    // the offscreen video driver.
    bool scriptShoots = std::any_of(script.begin(), script.end(),
                                    [](const ScriptCommand& c) { return c.verb == "screenshot"; });
    AppWindowEvents windowEvents(*engine);
    std::unique_ptr<Window> window;
    if (!options.headless || !options.screenshot.empty() || scriptShoots) {
        WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.gles = options.gles;
        wo.offscreen = options.headless;
        window = openSdlWindow(wo, &windowEvents);
        if (!window) Log::warning("no window could be opened: running headless");
    }
    // Opening the window may have put the video backend's own handlers in place.
    catchStopSignals();

    if (!window) Screen::of(*engine).set(options.width, options.height);
    Device& device = Device::of(*engine);
    device.setOffline(options.offline);
    // The level in force from the first frame is the one the settings panels will show; the
    // command line's holds for this run only.
    for (const auto& [key, value] : options.sets)
        ProgressStore::backend(*engine).writeInt(key, value);
    if (options.quality >= 0)
        QualitySettings::of(*engine).request(options.quality, QualitySource::Run);
    else
        startQuality(device.systemMemorySize());

    int code = runGame(*engine, window.get(), options, dataDir, std::move(script),
                       std::move(replay), out, err);
    engine.reset();
    window.reset();
    return code;
}

static int runGame(Engine& engine, Window* window, const AppOptions& options,
                   const std::filesystem::path& dataDir, std::vector<ScriptCommand> script,
                   std::optional<Run> replay, std::ostream& out, std::ostream& err) {
    auto input = std::make_shared<AppInput>(window);
    engine.addSystem(input);
#ifdef __EMSCRIPTEN__
    // The device's orientation, the browser's back and the first tap; before the tilt
    // emulation, which a real sensor's reading silences.
    web::installWebInput(engine);
#endif
    auto tilt = std::make_shared<TiltEmulationSystem>(engine);
    // A replay's tilt is the recorded one.
    if (replay) tilt->emulation().setEnabled(false);
    engine.addSystem(tilt);
    AudioSystem::install(engine, {.silent = options.headless || window == nullptr});
    TweenSystem::install(engine);
    UiSystem& ui = UiSystem::install(engine);
    // After the UI's pointers: a portrait screen covers the game with the card to turn it.
    TurnCard::install(engine);
    std::shared_ptr<Renderer> renderer = Renderer::create(window);
    // Without a GPU nothing draws the UI's meshes, so none are built.
    if (renderer->hasGpu())
        ui.setSubmit([r = renderer.get()](const UiDrawList& list) { r->submitUi(list); });
    engine.addSystem(renderer);
    // After the UI: a full-screen ad's buttons have had their pointers when its timers run.
    std::string adsError;
    auto adOptions = ads::LocalAdOptions::parse(options.ads, adsError);
    if (!adOptions) {
        err << adsError << "\n";
        return 2;
    }
    if (options.ads.find("seed=") == std::string::npos) adOptions->seed = options.seed;
    ads::LocalAdNetwork::install(engine, *adOptions);

    std::shared_ptr<RunPlayer> player;
    if (replay) {
        std::string why;
        if (!RunPlayer::startLevel(engine, *replay, why) ||
            !(player = RunPlayer::attach(engine, std::move(*replay), &why))) {
            err << options.replay.string() << ": " << why << "\n";
            return 1;
        }
        out << "replay: " << options.replay.string() << ", " << player->recorded().start.scene
            << " level " << player->recorded().start.level << ", recorded "
            << describe(player->recorded().outcome) << "\n";
    } else {
        std::string scene = options.scene.empty() ? startScene(engine) : options.scene;
        try {
            engine.loadScene(scene);
        } catch (const std::exception& e) {
            err << e.what() << "\n";
            return 1;
        }
    }

    std::shared_ptr<Autopilot> pilot;
    // A mini level has its own driver; every other scene rides the bike's route.
    std::shared_ptr<MiniAutopilot> miniPilot =
        options.autopilot
            ? MiniAutopilot::attach(
                  engine, MiniAutopilot::Options{.timeLimit = options.naiveRider ? 300.0 : 240.0,
                                                 .naive = options.naiveRider})
            : nullptr;
    if (options.autopilot && !miniPilot) {
        std::string why;
        Autopilot::Options riding;
        riding.naive = options.naiveRider;
        pilot = Autopilot::attach(engine, riding, &why);
        if (!pilot) {
            err << "--autopilot: " << why << "\n";
            return 1;
        }
    }

    // The advice follows the player from scene to scene; it starts with the first.
    std::shared_ptr<Autopilot> adviser;
    if (options.autopilotAdvice) {
        Autopilot::Options advising;
        advising.advise = true;
        adviser = Autopilot::attach(engine, advising);
    }
    double adviceDue = 0;

    // Every career and stunt run is recorded (after the autopilot, whose input it records
    // too); a completed one that beats its level's best run is kept as the new best run.
    // The ghost of a level's best run rides along; the completion panel replays and shares.
    Runs* runs = nullptr;
    RunRecorder* recorder = nullptr;
    if (!player) {
        runs = &Runs::install(engine, dataDir, options.seed);
        recorder = &runs->recorder();
    }

    // A window runs on the wall clock; headless and offscreen runs (and --fixed-frames) take
    // exact 1/60 s frames so that they repeat. A replay takes the durations of the run's
    // frames, in a window at their pace.
    bool realTime = window && !window->offscreen() && !options.fixedFrames;
    engine.setWaitForReading(!realTime);
    auto last = std::chrono::steady_clock::now();
    auto runFrame = [&] {
        double dt = kHeadlessFrame;
        if (player) {
            player->betweenFrames();
            dt = player->nextFrameSeconds();
            if (realTime) {
                last += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(dt));
                std::this_thread::sleep_until(last);
            }
        } else if (realTime) {
            auto now = std::chrono::steady_clock::now();
            // Whole microseconds: a run file keeps such a duration in a byte or two.
            dt = std::round(std::chrono::duration<double>(now - last).count() * 1e6) / 1e6;
            last = now;
        }
        if (window) ui.setScreenSize(window->width(), window->height());
        if (runs) {
            // The completion panel's replay starts between frames and takes the frames' times
            // from the run; at double speed two of its frames go by in one of the window's.
            runs->betweenFrames();
            if (runs->replaying()) {
                const int n = runs->framesPerWallFrame();
                for (int i = 0; i + 1 < n && runs->replaying(); ++i)
                    engine.frame(runs->nextFrameSeconds(dt));
                dt = runs->nextFrameSeconds(dt);
            }
        }
        engine.frame(dt);
        if (adviser) {
            const double now = engine.frameTime().gameTime;
            if (auto advice = adviser->advice(); advice && now >= adviceDue) {
                out << Autopilot::adviceLine(*advice) << "\n" << std::flush;
                adviceDue = now + kAdviceEvery;
            }
        }
        if (window) window->swap();
#ifdef __EMSCRIPTEN__
        // The browser paces the frames: the next animation frame once one was drawn.
        web::nextFrame(window != nullptr);
#else
        // A target frame rate caps a window's frames (vsync may already hold it lower).
        int target = engine.frameTime().targetFrameRate;
        if (realTime && target > 0 && !player) {
            auto due = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(due);
        }
#endif
    };
    ScriptHooks hooks;
    hooks.click = [](SceneObject& o) -> std::string {
        auto* b = o.getComponent<Selectable>();
        if (!b) return "no button or toggle on '" + o.path() + "'";
        return b->click() ? "" : "'" + o.path() + "' is hidden or not interactable";
    };
    hooks.text = [](SceneObject& o) -> std::optional<std::string> {
        auto* t = o.getComponent<Text>();
        if (!t) return std::nullopt;
        return t->text;
    };
    hooks.rect = [&ui](SceneObject& o) -> std::optional<std::array<float, 4>> {
        ui.layout();
        auto r = ui.windowRect(o);
        if (!r) return std::nullopt;
        return std::array<float, 4>{r->x, r->y, r->width, r->height};
    };
    hooks.endAd = [&engine](const std::string& how) -> std::string {
        auto end = ads::adEndFromName(how);
        if (!end) return "wants complete, skip or close";
        auto* net = ads::AdNetworks::of(engine);
        if (!net) return "this run has no ad network (--ads off)";
        return net->endFullScreen(*end) ? "" : "no full-screen ad is on screen";
    };
    hooks.screenshot = [r = renderer.get()](const std::filesystem::path& file) -> std::string {
        return r->saveScreenshot(file) ? "" : "the frame could not be written (see the log)";
    };
    hooks.interrupted = [] { return g_signal != 0; };

    int code = 0;
    if (!options.script.empty()) {
        ScriptRunner runner(engine, options.script.string(), std::move(script), runFrame, out,
                            hooks);
        runner.setTimeout(options.scriptTimeout);
        code = runner.run();
        if (code != 0) err << runner.failure() << "\n";
    } else {
        for (long i = 0; (options.frames < 0 || i < options.frames) && !g_signal; ++i) {
            runFrame();
            if (input->quit() || Device::of(engine).quitRequested()) break;
            if (pilot && pilot->finished()) break;
            if (miniPilot && miniPilot->finished()) break;
            if (player && player->finished()) break;
        }
    }
    if (player) {
        out << player->verdict() << "\n";
        if (player->diverged() && code == 0) code = 1;
    }
    if (recorder && !options.record.empty()) {
        std::string error;
        const std::optional<Run> run = recorder->runToKeep();
        if (!run) {
            err << "--record: no career, stunt or mini level was ridden\n";
            if (code == 0) code = 1;
        } else if (!writeRunFile(options.record, *run, error)) {
            err << "--record: " << error << "\n";
            if (code == 0) code = 1;
        } else {
            out << "recorded " << run->frames.size() << " frames (" << describe(run->outcome)
                << ") to " << options.record.string() << "\n";
        }
    }
    if (g_signal != 0) {
        // The shell's convention: 128 + the signal's number (130 for SIGINT, 143 for SIGTERM).
        Log::info(std::string("stopped by ") + (g_signal == SIGINT ? "SIGINT" : "SIGTERM"));
        code = 128 + g_signal;
    }
    if (miniPilot) {
        out << miniPilot->summary() << "\n";
        if (!miniPilot->ok() && code == 0) code = 1;
    }
    if (pilot) {
        out << pilot->summary() << "\n";
        if (!pilot->result().ok() && code == 0) code = 1;
    }
    if (!options.screenshot.empty() && !renderer->saveScreenshot(options.screenshot) && code == 0) {
        code = 1;
    }
    Log::info("stopped after " + std::to_string(engine.frameTime().frameCount) + " frames, " +
              std::to_string(engine.frameTime().gameTime) + " game seconds");
    return code;
}

}  // namespace zk

#pragma once
// The script runner plays a list of commands against the running game, between frames.
// The language (one command per line, '#' starts a comment, "double quotes" group words):
//
//   wait SECONDS                 run frames until SECONDS of game time have passed
//   wait-frames N                run N frames
//   wait-shown PATH true|false   run frames until the object at PATH is shown (or hidden; one
//                                not there counts as hidden)
//   hold KEY | release KEY       hold or release a key (F, 2, Slash, RightShift, Escape, Left...)
//   press KEY                    hold a key for one frame
//   axis NAME VALUE              set a virtual axis ("Horizontal", "Vertical") in [-1, 1]
//   hold-button NAME | release-button NAME | tap-button NAME   virtual buttons ("r", "c", "Jump")
//   tilt X Y Z                   the accelerometer, in g
//   call PATH OPERATION [ARG]    call an operation on the object at PATH; OPERATION may be
//                                Component.Operation; ARG is an int, a float or "a string"
//   click PATH                   click the UI button at PATH
//   set KEY VALUE                write a progress-store key
//   load SCENE                   load a scene now
//   timescale X                  set the time scale
//   expect-store KEY VALUE       the store holds VALUE under KEY
//   expect-shown PATH true|false the object at PATH is shown (or hidden)
//   expect-field PATH COMPONENT FIELD VALUE   a field reads VALUE (numbers within 1e-4)
//   expect-text PATH TEXT        the text label at PATH shows TEXT
//   expect-log TEXT | expect-no-log TEXT      a log line contains TEXT (or none does)
//   print-log | print-store KEY | print-field PATH COMPONENT FIELD | echo TEXT...
//   print-rect PATH              where the UI object at PATH lies in the window: [x, y, width,
//                                height] in pixels from the top left, as fingers are placed
//   screenshot FILE              write the current frame to a PNG file
//   ad complete|skip|close       end the full-screen ad on screen as a viewer would
//   app background|foreground    send the app to the background or bring it back
//   quit                         stop here, successfully
//
// A bad value is found when the script is read, before anything runs. A failed expectation, a
// command that cannot run or one that runs longer than the timeout stops the script with
// "FILE:LINE: COMMAND: what went wrong" and a non-zero exit. The game asking to end (the menu's
// Quit, Device::quit) ends it successfully after the frame or the command that asked, as it
// ends a run without a script.
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Engine;
class Input;
class SceneObject;

struct ScriptCommand {
    int line = 0;
    std::string text;  // the line as written, for messages
    std::string verb;
    std::vector<std::string> args;
};

// What other services lend the runner once they exist.
struct ScriptHooks {
    // Clicks the button at the object; "" when done, else why not.
    std::function<std::string(SceneObject&)> click;
    // The text a label on the object shows, if it has one.
    std::function<std::optional<std::string>(SceneObject&)> text;
    // Where a UI object lies in the window: x, y (pixels from the top left), width, height.
    std::function<std::optional<std::array<float, 4>>(SceneObject&)> rect;
    // Writes the frame as drawn; "" when done, else why not.
    std::function<std::string(const std::filesystem::path&)> screenshot;
    // Ends the full-screen ad on screen ("complete", "skip", "close"); "" when done.
    std::function<std::string(const std::string&)> endAd;
    // Asked before every command and after every frame: true stops the script (a signal came).
    std::function<bool()> interrupted;
};

class ScriptRunner {
  public:
    // Splits a script into commands; unknown verbs, wrong argument counts and bad values (a
    // number that is not one, a key or a word a command does not know) are errors here, before
    // anything runs: "FILE:LINE: ..." in `error` ("" when the script is fine).
    static std::vector<ScriptCommand> parse(const std::string& source, const std::string& fileName,
                                            std::string& error);

    ScriptRunner(Engine& engine, std::string fileName, std::vector<ScriptCommand> commands,
                 std::function<void()> runFrame, std::ostream& out, ScriptHooks hooks = {});

    // Wall-clock seconds one command may run before it fails, so that a script stuck in a
    // slowed pause or an endless wait still ends.
    static constexpr double defaultTimeout = 120;
    void setTimeout(double seconds) { timeout_ = seconds; }

    // Runs every command; 0 when all held, 1 on the first failure (see failure()).
    int run();
    const std::string& failure() const { return failure_; }

  private:
    // A verb of the language: its argument counts and its handler (ScriptRunner.cpp).
    struct Verb;
    // The verb of that name, or nullptr.
    static const Verb* findVerb(std::string_view name);
    // "" when the command ran; else why it failed.
    std::string execute(const ScriptCommand& c);
    std::string runGameSeconds(double seconds);
    // One frame, then the checks that stop a command: a signal, the wall-clock timeout.
    void frame();
    SceneObject* object(const std::string& path) const;
    Input& input() const;

    Engine& engine_;
    std::string fileName_;
    std::vector<ScriptCommand> commands_;
    std::function<void()> runFrame_;
    std::ostream& out_;
    ScriptHooks hooks_;
    std::string failure_;
    bool quit_ = false;
    double timeout_ = defaultTimeout;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace zk

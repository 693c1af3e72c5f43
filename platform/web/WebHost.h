#pragma once
// The browser as the game's host: its animation frames pace the game's frames, its address's
// query stands in for the command line, its storage keeps the player's files.
//
// Implements: yielding to the browser between frames (the next animation frame when a frame
// was drawn; a short pause of the event loop otherwise, so a run with nothing to draw goes as
// fast as it can yet leaves the page alive); the query as command-line arguments; what the
// browser reports for picking a quality level (device memory, the GPU's renderer string).
// Not yet: anything a desktop window does with its own size (the page sizes the canvas).
//
// The device backend (WebDevice.h) and the choice of quality (BrowserQuality.h) sit beside it.
#include <string>
#include <vector>

#include "platform/web/BrowserQuality.h"

namespace zk::web {

// Gives the browser its turn and returns when it is the game's again: at the next animation
// frame when `drawn`, else after the event loop's pending work, at most every 40 ms of frames
// that draw nothing. A hidden tab gets no animation frames, so a drawing game waits here until
// the tab is shown again.
void nextFrame(bool drawn);

// The game has ended (its store and outbox closed): what they wrote last goes to storage.
void gameEnded();

// The address's query as command-line arguments: "?scene=A&set=K=1&seed=2&autopilot" gives
// {"--scene", "A", "--set", "K=1", "--seed", "2", "--autopilot"}. Values are URL-decoded; a key
// without a value is a flag. The autopilot's rider joins its flag: "autopilot=advise" gives
// {"--autopilot=advise"}.
std::vector<std::string> queryArguments(const std::string& query);

// The page's query (location.search, with its "?"), "" outside a browser.
std::string pageQuery();

// What the browser says of the device: memory in MB (navigator.deviceMemory, which browsers
// round and cap at 8 GB; 0 when unknown) and the GPU's renderer string ("" when hidden).
BrowserDevice browserDevice();

}  // namespace zk::web

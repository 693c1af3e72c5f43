#pragma once
// The game's sound effects and music, made from oscillators, noise and envelopes rather than
// recordings, so they can be rebuilt and retuned from code. Mono, 22050 Hz, 16-bit. Loops
// ("pedal_loop", "engine_loop", "music_loop") hold a whole number of cycles of every partial,
// and the noisy ones (the rolling tyres, "roll_*_loop") fade their start into their end, so
// they repeat without a click.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zk {

constexpr int kSynthRate = 22050;

// Names of every clip, in the order makeClip knows them.
const std::vector<std::string>& synthClipNames();
// The clip of that name; throws std::invalid_argument for an unknown one.
AudioClip makeClip(const std::string& name);

}  // namespace zk

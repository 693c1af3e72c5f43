#pragma once
// A sound in memory: 16-bit PCM samples, interleaved when there is more than one channel.
// Clips are named by asset id ("click" is assets/sounds/click.wav) and shared by every source
// that plays them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zk {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Seconds at normal pitch.
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};

// Reads a RIFF/WAVE file of 8- or 16-bit PCM. Throws std::runtime_error naming the file and
// what is wrong with it.
AudioClip readWav(const std::filesystem::path& path);
// Writes 16-bit PCM; throws std::runtime_error when the file cannot be written.
void writeWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace zk

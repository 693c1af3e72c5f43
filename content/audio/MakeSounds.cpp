// zembrik-make-sounds [DIR]: writes every synthesised clip as DIR/NAME.wav (default: the
// game's assets/sounds).
#include <filesystem>
#include <iostream>

#include "content/audio/SoundSynth.h"

int main(int argc, char** argv) {
    std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(ZEMBRIK_SOURCE_DIR) / "assets" / "sounds";
    try {
        // Missing parent folders are created too, and an existing folder is no error.
        std::filesystem::create_directories(dir);
        for (const std::string& name : zk::synthClipNames()) {
            zk::AudioClip clip = zk::makeClip(name);
            zk::writeWav(dir / (name + ".wav"), clip);
            std::cout << name << ": " << clip.length() << " s\n";
        }
    } catch (const std::exception& e) {
        // The first failure ends the run with exit code 1; clips written before it stay on disk,
        // and the remaining ones are not made.
        std::cerr << "zembrik-make-sounds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

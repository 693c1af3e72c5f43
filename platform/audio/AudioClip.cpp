/*
 * Converts between WAV files and clips in memory. Reading loads the whole file, checks the RIFF
 * header, then steps from chunk to chunk until the sample data, widening 8-bit samples to 16 bits
 * on the way. Writing builds a complete file image with a fixed 44-byte header and puts it out in
 * one go. Both directions go through the small byte helpers, so the result does not depend on the
 * machine's byte order.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zk {
namespace {

// Lowest byte first: 0x22 0x56 0x00 0x00 gives 0x5622, which is 22050.
std::uint32_t readU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t readU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void putU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

}  // namespace

AudioClip readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot open the sound file");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    auto fail = [&](const std::string& what) {
        return std::runtime_error(path.string() + ": " + what);
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw fail("not a RIFF/WAVE file");
    }
    AudioClip clip;
    clip.name = path.stem().string();
    int bits = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    // Chunks may come in any order and unknown ones are skipped, but the format has to precede the
    // data, because the samples cannot be decoded without `bits`.
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        std::uint32_t size = readU32(chunk + 4);
        // Tested before the body is touched, so the reads below stay inside `bytes`.
        if (pos + 8 + size > bytes.size()) throw fail("a chunk runs past the end of the file");
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The last field read here, the sample size, ends at byte 16 of the body.
            if (size < 16) throw fail("format chunk too short");
            if (readU16(body) != 1) throw fail("only PCM sound files are supported");
            clip.channels = readU16(body + 2);
            clip.sampleRate = static_cast<int>(readU32(body + 4));
            bits = readU16(body + 14);
            if (clip.channels < 1 || clip.channels > 2) throw fail("only mono or stereo sound");
            if (bits != 8 && bits != 16) throw fail("only 8- or 16-bit samples");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) throw fail("sample data before the format chunk");
            if (bits == 16) {
                // An odd byte at the end of the data is dropped by the division.
                clip.samples.resize(size / 2);
                for (std::size_t i = 0; i < clip.samples.size(); ++i) {
                    clip.samples[i] = static_cast<std::int16_t>(readU16(body + 2 * i));
                }
            } else {
                clip.samples.resize(size);
                for (std::size_t i = 0; i < size; ++i) {
                    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128
                    // becomes 0 and 255 becomes 32512.
                    clip.samples[i] = static_cast<std::int16_t>((body[i] - 128) * 256);
                }
            }
            // The first data chunk ends the reading; whatever follows it is ignored.
            return clip;
        }
        // Chunks are padded to an even length that `size` leaves out: a 5-byte body moves `pos` on
        // by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    throw fail("no sample data");
}

void writeWav(const std::filesystem::path& path, const AudioClip& clip) {
    std::vector<unsigned char> out;
    auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after itself: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header, plus the samples. 100 mono samples give 36 + 200 = 236 in a file of 244
    // bytes.
    putU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, static_cast<std::uint16_t>(clip.channels));
    putU32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame: 44100 and 2 for mono at 22050 Hz.
    putU32(out, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    putU16(out, static_cast<std::uint16_t>(clip.channels * 2));
    putU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putU32(out, dataBytes);
    for (std::int16_t s : clip.samples)
        putU16(out, static_cast<std::uint16_t>(s));
    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path.string() + ": cannot write the sound file");
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error(path.string() + ": writing the sound file failed");
}

}  // namespace zk

// libFuzzer target for run files. Each input is read as a run file: it must be refused with a
// message or read whole, never crash, hang or read past its end. A run that reads is written
// again, and what is written must read again as a run of the same frames, clicks and outcome.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runs/RunFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto run = zk::decodeRun(bytes, "fuzz", error);
    if (!run) {
        if (error.empty()) {
            std::fprintf(stderr, "a refused run file came without a message\n");
            std::abort();
        }
        return 0;
    }
    auto again = zk::decodeRun(zk::encodeRun(*run), "again", error);
    if (!again || again->frames != run->frames || again->clicks != run->clicks ||
        again->outcome != run->outcome || again->start != run->start) {
        std::fprintf(stderr, "a run file read did not read again once written: %s\n",
                     error.c_str());
        std::abort();
    }
    return 0;
}

#pragma once
// The log kept quiet while it lives: no echo to stderr, and the ring of recent lines that
// Log::contains reads starts empty. The echo comes back when it goes. TestContext holds one;
// the store's own tests, which run no engine, make one of their own.
#include "platform/core/Log.h"

namespace zk::test {

class QuietLog {
  public:
    QuietLog() {
        Log::setEcho(false);
        Log::clearRecent();
    }
    ~QuietLog() { Log::setEcho(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace zk::test

#pragma once
// SDL's clipboard behind Clipboard (platform/java/Clipboard.h). It is reached only while SDL's
// video runs (a window is open); before that, and in headless runs, setText does nothing and
// says so.
#include <memory>

#include "platform/java/Clipboard.h"

namespace zk {

std::unique_ptr<Clipboard> makeSdlClipboard();

}  // namespace zk

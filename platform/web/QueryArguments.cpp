// The address's query as command-line arguments (WebHost.h). Plain C++: the desktop's tests
// cover it too.
#include <cctype>

#include "platform/web/WebHost.h"

namespace zk::web {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%2F" is '/', '+' a space; a '%' not followed by two hex digits stays as it is.
std::string decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
                   hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> queryArguments(const std::string& query) {
    std::vector<std::string> args;
    std::size_t at = (!query.empty() && query[0] == '?') ? 1 : 0;
    while (at <= query.size()) {
        std::size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        std::string part = query.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        // Only the first '=' splits: "set=Mode=1" is the key "set" with the value "Mode=1".
        std::size_t eq = part.find('=');
        std::string key = decode(part.substr(0, eq));
        if (key.empty()) continue;
        // The autopilot's rider goes with its flag, as on the command line: "--autopilot=naive".
        if (key == "autopilot" && eq != std::string::npos) {
            args.push_back("--autopilot=" + decode(part.substr(eq + 1)));
            continue;
        }
        args.push_back("--" + key);
        if (eq != std::string::npos) args.push_back(decode(part.substr(eq + 1)));
    }
    return args;
}

}  // namespace zk::web

/*
 * Builds each directory name from the process id and a counter, so parallel test runs and several
 * instances in one process get separate paths.
 */
#pragma once
// A fresh directory under the system temp directory, removed with its contents at scope exit.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zk::test {

class TempDir {
  public:
    TempDir() {
        static int made = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zembrik-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        // An earlier process with the same id may have been killed before its cleanup, so
        // leftovers go first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form does not throw for file system errors; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace zk::test

/*
 * Makes uniquely named folders under the system's temporary directory; a TempDir removes its
 * folder with all contents when it ends.
 */
#include "support/files.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace test {

std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  for (;;) {
    auto p = std::filesystem::temp_directory_path() /
             ("lumora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
              std::to_string(rd() % 100000));
    std::error_code ec;
    // False for a folder that already exists, so a taken name leads to another try, not to a
    // shared folder.
    if (std::filesystem::create_directories(p, ec)) return p;
  }
}

TempDir::TempDir() : _path(MakeTempDir()) {}
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace test

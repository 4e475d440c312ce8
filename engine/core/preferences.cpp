#include "engine/core/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/core/console.h"

namespace engine {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Reads the whole file. nullopt with errno set on failure.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  // Not through a link: the folder's files are the game's own.
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int saved = errno;
      ::close(fd);
      errno = saved;
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// A strict reader for the format described in the header. Any deviation makes
// the whole file invalid: half-trusted preferences are worse than none.
class Reader {
 public:
  explicit Reader(std::string_view data) : _data(data) {}

  std::optional<std::string_view> Line() {
    std::size_t end = _data.find('\n', _pos);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = _data.substr(_pos, end - _pos);
    _pos = end + 1;
    return line;
  }
  // Takes `count` bytes followed by a '\n'.
  std::optional<std::string_view> Bytes(std::size_t count) {
    if (count > Remaining() || Remaining() - count < 1 || _data[_pos + count] != '\n')
      return std::nullopt;
    std::string_view bytes = _data.substr(_pos, count);
    _pos += count + 1;
    return bytes;
  }
  std::size_t Remaining() const { return _data.size() - _pos; }

 private:
  std::string_view _data;
  std::size_t _pos = 0;
};

// Splits "A B C" into exactly three space-separated fields.
bool SplitThree(std::string_view line, std::string_view (&fields)[3]) {
  for (int i = 0; i < 2; ++i) {
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    fields[i] = line.substr(0, space);
    line.remove_prefix(space + 1);
  }
  if (line.find(' ') != std::string_view::npos) return false;
  fields[2] = line;
  return true;
}

// Renames `from` to `to` unless `to` exists. False with errno set (EEXIST
// when `to` is taken).
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: test first (the data folder lock keeps
  // other copies of the game from racing us here).
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// A file name without a folder would land in whatever folder the game was
// started from: no data folder (HOME unset) must not mean the current one.
bool InAFolder(const std::filesystem::path& file) { return !file.parent_path().empty(); }

}  // namespace

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) { Load(); }

std::string Preferences::GetString(const std::string& key, const std::string& def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return def;
}

void Preferences::SetString(const std::string& key, const std::string& value) { _values[key] = value; }

int Preferences::GetInt(const std::string& key, int def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  if (const int* number = std::get_if<int>(&it->second)) return *number;
  return def;
}

void Preferences::SetInt(const std::string& key, int value) { _values[key] = value; }

bool Preferences::HasKey(const std::string& key) const { return _values.contains(key); }

void Preferences::DeleteKey(const std::string& key) { _values.erase(key); }

void Preferences::DeleteAll() { _values.clear(); }

void Preferences::Load() {
  if (!InAFolder(_file)) return;  // Save says why
  auto data = ReadWholeFile(_file);
  if (!data) {
    if (errno == ENOENT) return;  // first run: nothing stored yet
    MoveCorruptFileAside("cannot read: " + ErrnoText());
    return;
  }

  Reader reader(*data);
  std::map<std::string, Value> values;
  auto fail = [&](const std::string& reason) { MoveCorruptFileAside(reason); };

  auto header = reader.Line();
  if (!header || *header != std::string(kHeader) + " " + std::to_string(kFormatVersion)) {
    fail("unknown header or version");
    return;
  }
  for (;;) {
    auto line = reader.Line();
    if (!line) {
      fail("truncated");
      return;
    }
    std::string_view fields[3];
    if (line->starts_with("END ")) {
      std::size_t count = 0;
      if (!ParseNumber(line->substr(4), count) || count != values.size()) {
        fail("entry count does not match");
        return;
      }
      if (reader.Remaining() != 0) {
        fail("data after the end");
        return;
      }
      break;
    }
    if (!SplitThree(*line, fields)) {
      fail("malformed entry line");
      return;
    }
    std::size_t keySize = 0;
    if (!ParseNumber(fields[1], keySize)) {
      fail("malformed key length");
      return;
    }
    std::optional<std::string_view> key;
    Value value;
    if (fields[0] == "S") {
      std::size_t valueSize = 0;
      if (!ParseNumber(fields[2], valueSize) || keySize > reader.Remaining() ||
          valueSize > reader.Remaining() - keySize) {
        fail("malformed string entry");
        return;
      }
      auto bytes = reader.Bytes(keySize + valueSize);
      if (!bytes) {
        fail("truncated string entry");
        return;
      }
      key = bytes->substr(0, keySize);
      value = std::string(bytes->substr(keySize));
    } else if (fields[0] == "I") {
      int number = 0;
      if (!ParseNumber(fields[2], number)) {
        fail("malformed int entry");
        return;
      }
      key = reader.Bytes(keySize);
      if (!key) {
        fail("truncated int entry");
        return;
      }
      value = number;
    } else {
      fail("unknown entry kind");
      return;
    }
    if (!values.emplace(std::string(*key), std::move(value)).second) {
      fail("duplicate key");
      return;
    }
  }
  _values = std::move(values);
}

void Preferences::MoveCorruptFileAside(const std::string& reason) {
  // An older copy set aside is never replaced: it may hold the only record of
  // values this file lost. A second one goes to ".corrupt.2", and so on.
  std::filesystem::path aside = _file.string() + ".corrupt";
  bool moved = false;
  for (int n = 2; n < 1000; ++n) {
    if (RenameNoReplace(_file, aside)) {
      moved = true;
      break;
    }
    if (errno != EEXIST) break;
    aside = _file.string() + ".corrupt." + std::to_string(n);
  }
  if (moved) {
    Console::Error("Preferences: '" + _file.string() + "' is unusable (" + reason +
                   "); starting empty, the old file is kept as '" + aside.string() + "'");
    return;
  }
  _protectExistingFile = true;
  Console::Error("Preferences: '" + _file.string() + "' is unusable (" + reason +
                 "); starting empty, and it cannot be moved aside (" + ErrnoText() +
                 "), so it will not be overwritten");
}

bool Preferences::Save() {
  if (!InAFolder(_file)) {
    Console::Error("Preferences: not saved: no data folder to keep '" + _file.string() + "' in");
    return false;
  }
  if (_protectExistingFile) {
    Console::Error("Preferences: not saving over the unusable file '" + _file.string() + "'");
    return false;
  }

  std::string data = std::string(kHeader) + " " + std::to_string(kFormatVersion) + "\n";
  for (const auto& [key, value] : _values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      data += "S " + std::to_string(key.size()) + " " + std::to_string(text->size()) + "\n";
      data += key;
      data += *text;
    } else {
      data += "I " + std::to_string(key.size()) + " " + std::to_string(std::get<int>(value)) + "\n";
      data += key;
    }
    data += '\n';
  }
  data += "END " + std::to_string(_values.size()) + "\n";

  const std::filesystem::path tmp = _file.string() + ".tmp";
  auto fail = [&](const std::string& what) {
    Console::Error("Preferences: cannot save '" + _file.string() + "': " + what + ": " + ErrnoText());
    ::unlink(tmp.c_str());
    return false;
  };

  // A stale temporary file is removed rather than truncated, and the new one
  // created exclusively: a link planted under its name is never written through.
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
    Console::Error("Preferences: cannot save '" + _file.string() + "': cannot remove '" + tmp.string() +
                   "': " + ErrnoText());
    return false;
  }
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    Console::Error("Preferences: cannot save '" + _file.string() + "': cannot create '" +
                   tmp.string() + "': " + ErrnoText());
    return false;
  }
  if (!WriteAll(fd, data)) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("write");
  }
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("fsync");
  }
  if (::close(fd) != 0) return fail("close");
  if (std::rename(tmp.c_str(), _file.c_str()) != 0) return fail("rename");

  // Make the rename itself durable. The new file is already in place, so a
  // failure here is not a failed save.
  std::filesystem::path folder = _file.parent_path();
  if (folder.empty()) folder = ".";
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace engine

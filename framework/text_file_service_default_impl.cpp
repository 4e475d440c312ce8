#include "framework/text_file_service_default_impl.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "framework/i_logger.h"

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Closes fd; false with errno set when the close reports a failed write.
bool Close(int fd) {
  if (::close(fd) == 0) return true;
  return errno == EINTR;  // Linux has closed the descriptor anyway
}

}  // namespace

TextFileServiceDefaultImpl::TextFileServiceDefaultImpl(ILogger* logger, const std::filesystem::path& dataFolder)
    : _Logger(logger) {
  // No folder gives no prefix at all, rather than "/" (the file system root).
  if (!dataFolder.empty()) _PathPrefix = dataFolder.string() + "/";
}

void TextFileServiceDefaultImpl::LogError(const std::string& message) const {
  if (_Logger) _Logger->LogError(message);
}

bool TextFileServiceDefaultImpl::Accept(const std::string& fileName) const {
  if (_PathPrefix.empty()) {
    LogError("TextFileServiceDefaultImpl: No data folder; refusing file " + fileName);
    return false;
  }
  // One plain name inside the folder. ':' is refused as well: elsewhere it
  // names drives and alternate streams.
  const bool plain = !fileName.empty() && fileName != "." && fileName.find("..") == std::string::npos &&
                     fileName.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
  if (!plain) LogError("TextFileServiceDefaultImpl: Refusing file name \"" + fileName + "\": only plain file names in the data folder are allowed");
  return plain;
}

bool TextFileServiceDefaultImpl::Exists(const std::string& fileName) {
  if (!Accept(fileName)) return false;
  struct stat info {};
  return ::lstat((_PathPrefix + fileName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string TextFileServiceDefaultImpl::Load(const std::string& fileName) {
  if (!Accept(fileName)) return "";
  // O_NOFOLLOW: a link in the folder could hand any readable file to the
  // game as a save (ELOOP, logged below).
  const int fd = ::open((_PathPrefix + fileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) LogError("Exception opening file " + fileName + "! Exception thrown: " + ErrnoText(errno));
    return "";
  }
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      LogError("Exception opening file " + fileName + "! Exception thrown: " + ErrnoText(error));
      return "";
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

bool TextFileServiceDefaultImpl::Save(const std::string& fileName, const std::string& content) {
  if (!Accept(fileName)) return false;
  const std::string path = _PathPrefix + fileName;
  const std::string exists = "Error safe file " + fileName + "! File already exists!";
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    LogError(exists);
    return false;
  }
  // O_EXCL: a file that appeared since the test is not overwritten either.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError(errno == EEXIST ? exists : "Error safe file " + fileName + "! Exception thrown: " + ErrnoText(errno));
    return false;
  }
  bool written = WriteAll(fd, content);
  int error = errno;
  if (!Close(fd) && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    // A partial file would stand in the way of the next Save and load as garbage.
    ::unlink(path.c_str());
    LogError("Error safe file " + fileName + "! Exception thrown: " + ErrnoText(error));
    return false;
  }
  return true;
}

bool TextFileServiceDefaultImpl::Delete(const std::string& fileName) {
  if (!Accept(fileName)) return false;
  if (::unlink((_PathPrefix + fileName).c_str()) == 0 || errno == ENOENT) return true;
  LogError("Error delete file " + fileName + "! Exception thrown: " + ErrnoText(errno));
  return false;
}

bool TextFileServiceDefaultImpl::Replace(const std::string& fileName, const std::string& content) {
  if (!Accept(fileName)) return false;
  const std::string path = _PathPrefix + fileName;
  const std::string temporary = path + ".tmp";
  const auto fail = [&](int error) {
    LogError("TextFileServiceDefaultImpl: Error replacing file " + fileName + "! Exception thrown: " + ErrnoText(error));
    return false;
  };

  // A leftover is removed, not truncated: opened, it could be a link that
  // leads the write elsewhere. Created exclusively, the file is our own.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return fail(errno);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
  int error = errno;
  if (!Close(fd) && written) {
    written = false;
    error = errno;
  }
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    if (written) error = errno;
    ::unlink(temporary.c_str());
    return fail(error);
  }
  SyncFolder();
  return true;
}

void TextFileServiceDefaultImpl::SyncFolder() const {
  // The rename itself reaches the disk with the folder's entry.
  const int folder = ::open(_PathPrefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

bool TextFileServiceDefaultImpl::Rename(const std::string& fromName, const std::string& toName) {
  if (!Accept(fromName) || !Accept(toName)) return false;
  if (::rename((_PathPrefix + fromName).c_str(), (_PathPrefix + toName).c_str()) != 0) {
    LogError("TextFileServiceDefaultImpl: Error renaming file " + fromName + " to " + toName +
             "! Exception thrown: " + ErrnoText(errno));
    return false;
  }
  SyncFolder();
  return true;
}

std::vector<std::string> TextFileServiceDefaultImpl::List() {
  std::vector<std::string> names;
  if (_PathPrefix.empty()) return names;
  DIR* folder = ::opendir(_PathPrefix.c_str());
  if (!folder) {
    LogError("TextFileServiceDefaultImpl: Error listing the data folder! Exception thrown: " + ErrnoText(errno));
    return names;
  }
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (::lstat((_PathPrefix + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
  }
  ::closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

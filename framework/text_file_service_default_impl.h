#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "framework/i_text_file_service.h"

class ILogger;

// Text files in one folder, `PathPrefix()` = that folder + "/".
//
// File names must be plain names inside the folder: an empty name, a name
// holding '/', '\\', ".." or a NUL byte, "." and absolute paths are refused
// with an error ("TextFileServiceDefaultImpl: ...") and the operation answers
// false or "". Nothing outside the folder is ever read, written or deleted.
//
// Save creates the file exclusively (it cannot overwrite one that appears
// meanwhile either) and removes what it wrote when the write fails, so a
// failed Save never leaves a truncated file behind to be loaded later.
// Replace writes "<name>.tmp", flushes it to the disk and renames it over
// the file; a stale "<name>.tmp" from an interrupted run is removed first.
//
// Symbolic links in the folder are never followed: Load refuses one, Exists
// and List do not see one, and every file written is created anew
// (O_CREAT | O_EXCL | O_NOFOLLOW), so a link planted under a file's or a
// temporary file's name cannot redirect a write outside the folder.
class TextFileServiceDefaultImpl : public ITextFileService {
 public:
  TextFileServiceDefaultImpl(ILogger* logger, const std::filesystem::path& dataFolder);

  bool Exists(const std::string& fileName) override;
  std::string Load(const std::string& fileName) override;
  bool Save(const std::string& fileName, const std::string& content) override;
  bool Delete(const std::string& fileName) override;
  bool Replace(const std::string& fileName, const std::string& content) override;
  bool Rename(const std::string& fromName, const std::string& toName) override;
  std::vector<std::string> List() override;

  const std::string& PathPrefix() const { return _PathPrefix; }

 private:
  // False (and an error logged) for a name that is not a plain file name.
  bool Accept(const std::string& fileName) const;
  void LogError(const std::string& message) const;
  // Makes renames and removals in the folder reach the disk.
  void SyncFolder() const;

  std::string _PathPrefix;
  ILogger* _Logger;
};

#pragma once
#include <string>
#include <vector>

// Whole text files in the persistent data folder, addressed by plain file
// names (no folders). Failures are logged and answered with false or the
// empty string; nothing is thrown to the caller.
class ITextFileService {
 public:
  virtual ~ITextFileService() = default;

  // Whether a regular file (not a symbolic link) has the name.
  virtual bool Exists(const std::string& fileName) = 0;
  // The whole text; "" for a missing file (no message) or one that cannot be
  // read (logged). A symbolic link is not followed: it reads as unreadable.
  virtual std::string Load(const std::string& fileName) = 0;
  // Writes a new file; never overwrites an existing one (false, logged).
  virtual bool Save(const std::string& fileName, const std::string& content) = 0;
  // True when the file is gone afterwards (also when it never existed).
  virtual bool Delete(const std::string& fileName) = 0;
  // Writes the file whether it exists or not, atomically: the file on disk is
  // always either the complete previous text or the complete new one. False
  // (logged) when anything fails; the previous file is then untouched.
  virtual bool Replace(const std::string& fileName, const std::string& content) = 0;
  // Renames a file, replacing any file of the new name, in one step: a crash
  // leaves either name, never both missing. False (logged) when it fails.
  virtual bool Rename(const std::string& fromName, const std::string& toName) = 0;
  // The names of the regular files in the folder, sorted; symbolic links and
  // folders are left out.
  virtual std::vector<std::string> List() = 0;
};

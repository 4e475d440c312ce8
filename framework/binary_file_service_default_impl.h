#pragma once
#include <string>

#include "framework/i_binary_file_service.h"

class ILogger;

class BinaryFileServiceDefaultImpl : public IBinaryFileService {
 public:
  // The prefix is the running engine's data folder + "/"; empty when no engine
  // runs, so that nothing could ever address the file system's root.
  explicit BinaryFileServiceDefaultImpl(ILogger* logger);

  const std::string& PathPrefix() const { return _PathPrefix; }

 private:
  std::string _PathPrefix;
  ILogger* _Logger;
};

#pragma once

// Byte files in the data folder; no operations yet.
class IBinaryFileService {
 public:
  virtual ~IBinaryFileService() = default;
};

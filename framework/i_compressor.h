#pragma once

// The framework's place for a compressor; it has no operations yet.
class ICompressor {
 public:
  virtual ~ICompressor() = default;
};

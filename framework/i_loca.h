#pragma once
#include <string>
#include <utility>
#include <vector>

// Placeholder values for ILoca::TR, applied in this order: the order matters
// when a value contains a later placeholder.
using LocaReplacement = std::vector<std::pair<std::string, std::string>>;

// Translation for the layers below the localisation service: game services
// translate their texts through this interface, so they follow the service's
// own rules (trimmed keys, missing keys between asterisks, placeholders)
// without depending on the layer it lives in. The service implements it and
// is registered under it in the locator by that layer.
class ILoca {
 public:
  virtual ~ILoca() = default;

  // The text of `key` (trimmed of white space at both ends), or "*" + key +
  // "*" when the table lacks it; "" for an empty key.
  virtual std::string TR(const std::string& key) const = 0;
  // The same, then each entry in order replaces every "%" + name + "%" of
  // the text so far.
  virtual std::string TR(const std::string& key, const LocaReplacement& replacement) const = 0;
};

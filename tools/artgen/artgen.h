#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {

// Where the generated files go: resource paths (without extension) under the
// output folder, as the game's resources find them.
class Output {
 public:
  explicit Output(std::filesystem::path root) : _root(std::move(root)) {}
  const std::filesystem::path& Root() const { return _root; }
  // Writes root/path.png; false (and a message on stderr) when it fails.
  bool Picture(const std::string& path, const engine::Texture2D& texture);
  // The canvas's picture at path, and its tint mask at maskPath when given.
  bool Canvas(const std::string& path, const artgen::Canvas& canvas, const std::string& maskPath = {});
  bool Text(const std::string& pathWithExtension, const std::string& text);
  bool Bytes(const std::string& pathWithExtension, const std::vector<unsigned char>& bytes);
  bool Ok() const { return _ok; }

 private:
  bool Prepare(const std::filesystem::path& file);
  std::filesystem::path _root;
  bool _ok = true;
};

// Each writes its part of the stand-in resources.
void GenerateCreature(Output& out);
void GenerateAvatar(Output& out);
void GenerateGameArt(Output& out);
void GenerateSounds(Output& out);
// One material resource: the shader and its mask picture (empty for none).
void WriteMaterial(Output& out, const std::string& path, const std::string& maskPath);

// Lays out every picture under `folder` (sorted by path) on one sheet.
bool WriteArtSheet(const std::filesystem::path& folder, const std::filesystem::path& sheet);

// Two-digit style numbers: 1 -> "01".
std::string Nn(int n);

}  // namespace artgen

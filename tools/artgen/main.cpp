// lumora_artgen: writes the game's own stand-in art, creature skeleton and
// sounds under a folder, by the resource paths the game loads them from.
//
//   lumora_artgen --out DIR            generate everything into DIR
//   lumora_artgen --sheet FILE.png DIR lay out every picture of DIR on one sheet
//
// The output depends on nothing but this program: the same bytes every run.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/texture_2d.h"
#include "tools/artgen/artgen.h"
#include "tools/artgen/json_out.h"

namespace artgen {

// Has two halves that meet only through the files on disk. When generating, main hands one Output
// to four generators in turn; Output maps each resource path to a file under its root, makes the
// folders and notes any failure, which main turns into the exit code at the end. When making a
// sheet, WriteArtSheet reads those pictures back, applies the mask tints in memory and scales each
// into a grid cell, with a band of stacked avatars above. The sheet half writes just the sheet
// file and expects the folder to have been filled already.
std::string Nn(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// create_directories returns false when the folders already exist, so the error code decides here,
// not the return value. A failure also clears _ok, which nothing in these methods sets back, so
// one bad file still shows in the exit code after later successes.
bool Output::Prepare(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    std::fprintf(stderr, "lumora_artgen: cannot create '%s': %s\n", file.parent_path().c_str(), error.message().c_str());
    _ok = false;
  }
  return !error;
}

bool Output::Picture(const std::string& path, const engine::Texture2D& texture) {
  // The extension is joined as text before the path is built, so a dot inside the name stays. The
  // path must be relative: joining an absolute one would replace _root.
  const std::filesystem::path file = _root / (path + ".png");
  if (!Prepare(file)) return false;
  if (!texture.SavePNG(file)) {
    std::fprintf(stderr, "lumora_artgen: cannot write '%s'\n", file.c_str());
    return _ok = false;
  }
  return true;
}

bool Output::Canvas(const std::string& path, const artgen::Canvas& canvas, const std::string& maskPath) {
  bool ok = Picture(path, *canvas.Picture());
  // Picture stands before "&& ok" so that the mask is written even when the main picture failed.
  // The other way round, a first failure would skip the mask and its error message.
  if (!maskPath.empty()) ok = Picture(maskPath, *canvas.Mask()) && ok;
  return ok;
}

bool Output::Bytes(const std::string& pathWithExtension, const std::vector<unsigned char>& bytes) {
  const std::filesystem::path file = _root / pathWithExtension;
  if (!Prepare(file)) return false;
  // Binary mode keeps newline bytes as they are on every platform, which Text relies on too; trunc
  // makes a second write to the same path replace the first.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "lumora_artgen: cannot write '%s'\n", file.c_str());
    return _ok = false;
  }
  return true;
}

bool Output::Text(const std::string& pathWithExtension, const std::string& text) {
  return Bytes(pathWithExtension, std::vector<unsigned char>(text.begin(), text.end()));
}

// With a mask path "X" the file holds { "shader": "MaskTint", "textures": { "_Mask": "X" } } and a
// newline; with an empty one the textures member is left out. The result of Text is not passed on,
// but a failure is still kept in `out`.
void WriteMaterial(Output& out, const std::string& path, const std::string& maskPath) {
  std::vector<std::string> m = {Member("shader", Str("MaskTint"))};
  if (!maskPath.empty()) m.push_back(Member("textures", Obj({Member("_Mask", Str(maskPath))})));
  out.Text(path + ".json", Obj(m) + "\n");
}

namespace {

void ApplyTints(engine::Texture2D& picture, const std::filesystem::path& maskFile, engine::Color t1, engine::Color t2,
                engine::Color t3);

// Pictures that take tints are painted near white; on the sheet they show in
// sample appearance colours (their mask as the "MaskTint" shader reads it),
// so the sheet shows what a player sees.
void TintForSheet(const std::filesystem::path& folder, const std::filesystem::path& file, engine::Texture2D& picture) {
  const std::string stem = file.stem().string();
  // Paths are compared relative to the folder, so the rules below work wherever the folder lies.
  const std::filesystem::path relative = std::filesystem::relative(file, folder);
  std::filesystem::path maskFile;
  engine::Color t1 = Hex(0xBF98EB), t2 = Hex(0xF496B2), t3 = Hex(0xFFC709);
  if (relative.parent_path() == "Art/Avatar/gfx/base") {
    maskFile = folder / "Art/Avatar/gfx/mask" / (stem + "_mask.png");
    if (!std::filesystem::exists(maskFile)) maskFile = folder / "Art/Avatar/gfx/mask/pattern_default.png";
    // The underscore in "head_" matters: "avatar_head_01" matches, while "avatar_headJewellery_01"
    // does not and keeps the default first colour.
    if (stem.find("body") != std::string::npos || stem.find("head_") != std::string::npos) t1 = Hex(0xF0C8AB);
    if (stem.find("hair") != std::string::npos) t1 = Hex(0xB7532E), t2 = Hex(0xFAB461), t3 = Hex(0xE40386);
  } else if (relative == "Art/Creature/gfx/creature_atlas.png") {
    // Only the second and third colours change here; the first keeps its default.
    maskFile = folder / "Art/Creature/gfx/creature_atlas_mask_default.png";
    t2 = Hex(0xF7E8D6);
    t3 = Hex(0x4A1B94);
  } else {
    return;
  }
  ApplyTints(picture, maskFile, t1, t2, t3);
}

// Multiplies each pixel by a blend of the three tints, weighted by the mask's red, green and blue.
// With a mask red of 0.5 and the rest 0, a white pixel and a tint value of 0.2 give 0.5 * 0.2 +
// 0.5 = 0.6. Alpha is kept.
void ApplyTints(engine::Texture2D& picture, const std::filesystem::path& maskFile, engine::Color t1, engine::Color t2,
                engine::Color t3) {
  const auto mask = engine::Texture2D::LoadPNG(maskFile);
  // Both pictures are read at the same x and y, so sizes must match; a missing or differently
  // sized mask leaves the picture untinted rather than failing.
  if (!mask || mask->Width() != picture.Width() || mask->Height() != picture.Height()) return;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const engine::Color s = picture.GetPixel(x, y), w = mask->GetPixel(x, y);
      // The share the mask leaves over counts as white, which keeps the painted colour. The max
      // stops it going negative where the channels add up to more than 1.
      const float rest = std::max(0.f, 1.f - w.r - w.g - w.b);
      picture.SetPixel(x, y, {s.r * (w.r * t1.r + w.g * t2.r + w.b * t3.r + rest),
                              s.g * (w.r * t1.g + w.g * t2.g + w.b * t3.g + rest),
                              s.b * (w.r * t1.b + w.g * t2.b + w.b * t3.b + rest), s.a});
    }
}

// Draws `picture` scaled to fit a box, centred, over what the sheet shows.
void DrawInto(engine::Texture2D& sheet, const engine::Texture2D& picture, int boxX, int boxY, int boxW, int boxH) {
  // The cap of 1 means small pictures are never enlarged. A 256 by 128 picture in a 128 by 128 box
  // gets scale 0.5, becomes 128 by 64 and sits 32 pixels in from the box edge vertically.
  const float scale = std::min(1.f, std::min(static_cast<float>(boxW) / picture.Width(),
                                             static_cast<float>(boxH) / picture.Height()));
  // A very thin picture could round down to nothing: 1000 by 2 in a 128 box gives a height of
  // 0.256, raised to 1.
  const int w = std::max(1, static_cast<int>(picture.Width() * scale));
  const int h = std::max(1, static_cast<int>(picture.Height() * scale));
  const int ox = boxX + (boxW - w) / 2, oy = boxY + (boxH - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Four samples per pixel: small thumbnails of big pictures stay smooth.
      engine::Color sum{0, 0, 0, 0};
      for (float dy : {0.25f, 0.75f})
        for (float dx : {0.25f, 0.75f}) {
          const engine::Color c = picture.GetPixelBilinear((x + dx) / w, (y + dy) / h);
          // Colours are summed already multiplied by alpha, so the hidden colour of transparent
          // pixels does not bleed into the edges.
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      if (sum.a <= 0.f) continue;
      const engine::Color under = sheet.GetPixel(ox + x, oy + y);
      const float a = sum.a / 4;
      // The sum already carries its alpha, so only the colour underneath is weighted. Two opaque
      // white samples of four over 0.86 give 0.5 + 0.86 * 0.5 = 0.93.
      sheet.SetPixel(ox + x, oy + y, {sum.r / 4 + under.r * (1 - a), sum.g / 4 + under.g * (1 - a),
                                      sum.b / 4 + under.b * (1 - a), 1});
    }
}

// A whole avatar: the nine parts stacked in drawing order, each tinted.
struct AvatarPart {
  const char* name;
  std::uint32_t c1, c2, c3;
};
// Returns null when any part's picture cannot be loaded, so an incomplete avatar is left out
// instead of shown with a hole. The list order is the drawing order, first at the back.
std::shared_ptr<engine::Texture2D> Avatar(const std::filesystem::path& folder, const std::vector<AvatarPart>& parts) {
  std::shared_ptr<engine::Texture2D> figure;
  for (const AvatarPart& part : parts) {
    const std::string name = std::string("avatar_") + part.name;
    auto picture = engine::Texture2D::LoadPNG(folder / "Art/Avatar/gfx/base" / (name + ".png"));
    if (!picture) return nullptr;
    std::filesystem::path maskFile = folder / "Art/Avatar/gfx/mask" / (name + "_mask.png");
    if (!std::filesystem::exists(maskFile)) maskFile = folder / "Art/Avatar/gfx/mask/pattern_default.png";
    ApplyTints(*picture, maskFile, Hex(part.c1), Hex(part.c2), Hex(part.c3));
    // The first part becomes the canvas and sets the size; later parts are read at the same
    // coordinates, so all parts must share that size.
    if (!figure) {
      figure = picture;
      continue;
    }
    for (int y = 0; y < figure->Height(); ++y)
      for (int x = 0; x < figure->Width(); ++x) {
        const engine::Color top = picture->GetPixel(x, y), under = figure->GetPixel(x, y);
        // Neither layer need be opaque, so the colour is divided by the combined alpha. Two layers
        // at 0.5 give 0.75, of which the top supplies 0.5 and the lower 0.25.
        const float a = top.a + under.a * (1 - top.a);
        if (a <= 0.f) continue;
        figure->SetPixel(x, y, {(top.r * top.a + under.r * under.a * (1 - top.a)) / a,
                                (top.g * top.a + under.g * under.a * (1 - top.a)) / a,
                                (top.b * top.a + under.b * under.a * (1 - top.a)) / a, a});
      }
  }
  return figure;
}

}  // namespace

bool WriteArtSheet(const std::filesystem::path& folder, const std::filesystem::path& sheetFile) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error-code forms of the constructor and increment are used so that an unreadable folder
  // ends the loop and reaches the message below instead of throwing.
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Masks and tint patterns are never seen as they are: left off the sheet.
    if (it->path().extension() == ".png" && name.find("_mask") == std::string::npos &&
        name.rfind("pattern", 0) != 0)
      files.push_back(it->path());
  }
  if (error || files.empty()) {
    std::fprintf(stderr, "lumora_artgen: no pictures under '%s'\n", folder.c_str());
    return false;
  }
  // Directory order is unspecified, so sorting is what keeps each picture in the same cell on
  // every run.
  std::sort(files.begin(), files.end());
  constexpr int kCell = 136, kThumb = 128, kColumns = 14;
  // A band of whole avatars on top, then every picture.
  const std::vector<std::vector<AvatarPart>> avatars = {
      {{"wings_01", 0x83B8E4, 0xF496B2, 0xFFFFFF}, {"body_01", 0xF0C8AB, 0, 0}, {"dress_03", 0xBF98EB, 0xF496B2, 0xFFC709},
       {"neckJewellery_01", 0xFFC709, 0xE40386, 0xFFFFFF}, {"ankleJewellery_01", 0xFFC709, 0x70CCD9, 0x70CCD9},
       {"head_01", 0xF0C8AB, 0, 0}, {"eyes_01", 0x4A1B94, 0x70CCD9, 0}, {"hair_04", 0xECDFAC, 0xFAB461, 0xE40386},
       {"headJewellery_01", 0xDFBC78, 0x70CCD9, 0xE40386}},
      {{"wings_03", 0x94CD89, 0xFFC709, 0x70CCD9}, {"body_01", 0x7C4231, 0, 0}, {"dress_06", 0x70CCD9, 0x4A1B94, 0xFFC709},
       {"neckJewellery_02", 0xBCBEBE, 0xD01D39, 0xFFFFFF}, {"head_02", 0x7C4231, 0, 0}, {"eyes_02", 0x95603C, 0xFFFFFF, 0},
       {"hair_02", 0x0F063A, 0xBF98EB, 0xFFC709}, {"headJewellery_03", 0xFFC709, 0xE40386, 0xE40386}},
      {{"wings_05", 0xF496B2, 0xBF98EB, 0xFFFFFF}, {"body_01", 0xDCA075, 0, 0}, {"dress_09", 0xD01D39, 0xFFFFFF, 0x4A1B94},
       {"ankleJewellery_02", 0xBCBEBE, 0xE40386, 0xE40386}, {"head_03", 0xDCA075, 0, 0}, {"eyes_03", 0x94CD89, 0xFFC709, 0},
       {"hair_07", 0xB7532E, 0xFAB461, 0x94CD89}, {"headJewellery_05", 0xDFBC78, 0xD01D39, 0x70CCD9}}};
  std::vector<std::shared_ptr<engine::Texture2D>> figures;
  for (const auto& avatar : avatars)
    if (auto figure = Avatar(folder, avatar)) figures.push_back(std::move(figure));
  const int band = figures.empty() ? 0 : 3;  // cells high
  // Rounds up, so 15 files take (15 + 13) / 14 = 2 rows.
  const int rows = static_cast<int>((files.size() + kColumns - 1) / kColumns);
  engine::Texture2D sheet(kColumns * kCell, (rows + band) * kCell);
  // A checkerboard shows where pictures are transparent.
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) {
      const float v = ((x / 8 + y / 8) % 2) ? 0.86f : 0.94f;
      sheet.SetPixel(x, y, {v, v, v, 1});
    }
  // Each figure gets a box two cells wide and three high. A figure that failed to load was not
  // stored, so the next one takes its place.
  for (std::size_t i = 0; i < figures.size(); ++i)
    DrawInto(sheet, *figures[i], static_cast<int>(i) * 2 * kCell, rows * kCell, 2 * kCell, band * kCell);
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto picture = engine::Texture2D::LoadPNG(files[i]);
    // Unlike a missing avatar, a listed picture that cannot be read ends the run before any sheet
    // is saved.
    if (!picture) return false;
    TintForSheet(folder, files[i], *picture);
    // Rows count up from the bottom, so the first file lands just under the avatar band: with 28
    // files, file 0 is in row 1 and file 14 in row 0.
    const int column = static_cast<int>(i % kColumns), row = rows - 1 - static_cast<int>(i / kColumns);
    DrawInto(sheet, *picture, column * kCell + (kCell - kThumb) / 2, row * kCell + (kCell - kThumb) / 2, kThumb, kThumb);
  }
  return sheet.SavePNG(sheetFile);
}

}  // namespace artgen

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--out") == 0) {
    artgen::Output out{std::filesystem::path(argv[2])};
    artgen::GenerateCreature(out);
    artgen::GenerateAvatar(out);
    artgen::GenerateGameArt(out);
    artgen::GenerateSounds(out);
    // Failures are looked at only here, so one unwritable file does not keep the later generators
    // from running.
    return out.Ok() ? 0 : 1;
  }
  // The command line names the sheet first and the folder second, the reverse of the parameters.
  if (argc == 4 && std::strcmp(argv[1], "--sheet") == 0)
    return artgen::WriteArtSheet(argv[3], argv[2]) ? 0 : 1;
  std::fputs("usage: lumora_artgen --out DIR | --sheet FILE.png DIR\n", stderr);
  return 2;
}

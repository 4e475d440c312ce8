#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SkeletonData;
class Texture2D;

// Reads skeleton files (docs/skeleton_format.md). All or nothing: any fault
// gives none and a message naming the element at fault.
class SkeletonJson {
 public:
  // A picture for an attachment's texture path. `placeholder` says it stands
  // in for a missing file (its size then says nothing of the art's).
  struct Picture {
    std::shared_ptr<Texture2D> texture;
    bool placeholder = false;
  };
  using PictureSource = std::function<Picture(std::string_view texturePath)>;

  // The skeleton in `text`, named `name`; none with `error` set. Pictures are
  // asked for once per distinct texture path; a picture source giving none
  // leaves the attachments without a texture (drawn as nothing).
  static std::shared_ptr<SkeletonData> Read(std::string_view text, std::string name, const PictureSource& pictures,
                                            std::string& error);
};

}  // namespace engine

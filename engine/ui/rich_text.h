#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

// One link of a label's text: its id and the bytes [begin, end) of the shown
// text it covers.
struct TextLink {
  std::string id;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The link markup labels understand: <link="id">shown text</link>; the id
// may also stand in single quotes or none (<link=id>). The tags are not
// shown. A link left open runs to the end of the text; a new <link> closes
// the one before; a stray </link> is dropped. Anything else in angle
// brackets is shown as it stands.
class RichText {
 public:
  // The text as shown, and its links in order (empty ones left out).
  static void ParseLinks(std::string_view markup, std::string& shown, std::vector<TextLink>& links);
  // `text` with the spaces where lines break, at `pixelSize` in `font`,
  // turned into '\n': as many words on a line as fit `wrapWidth` pixels, a
  // longer word on a line of its own. Byte positions stay as they were.
  // Unchanged when wrapWidth is 0 or less.
  static std::string BreakLines(Font& font, std::string_view text, int pixelSize, int wrapWidth);
};

}  // namespace engine

/*
 * Splits link markup into shown text and link ranges, and wraps text to a pixel width. The ranges
 * count bytes of the shown text, and they remain valid after BreakLines because it replaces single
 * spaces and inserts nothing.
 */
#include "engine/ui/rich_text.h"

#include "engine/render/font.h"

namespace engine {
namespace {
constexpr std::string_view kOpen = "<link=";
constexpr std::string_view kClose = "</link>";

// The tag at `pos` when it is an opening link tag: its id and the position
// after it.
bool ReadOpenTag(std::string_view markup, std::size_t pos, std::string& id, std::size_t& after) {
  if (markup.substr(pos, kOpen.size()) != kOpen) return false;
  std::size_t at = pos + kOpen.size();
  const std::size_t close = markup.find('>', at);
  // An opening tag without its '>' is no tag, so the caller shows it as text.
  if (close == std::string_view::npos) return false;
  std::string_view value = markup.substr(at, close - at);
  // The length check keeps a lone quote from serving as both the opening and the closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  id.assign(value);
  after = close + 1;
  return true;
}
}  // namespace

void RichText::ParseLinks(std::string_view markup, std::string& shown, std::vector<TextLink>& links) {
  shown.clear();
  links.clear();
  bool open = false;
  TextLink current;
  // Ends the open link at the text shown so far; with none open it adds nothing, which is how a
  // stray closing tag disappears.
  auto finish = [&] {
    current.end = shown.size();
    if (open && current.end > current.begin) links.push_back(current);
    open = false;
  };
  for (std::size_t pos = 0; pos < markup.size();) {
    std::string id;
    std::size_t after = 0;
    if (markup[pos] == '<' && ReadOpenTag(markup, pos, id, after)) {
      finish();
      current = {std::move(id), shown.size(), shown.size()};
      open = true;
      pos = after;
    } else if (markup[pos] == '<' && markup.substr(pos, kClose.size()) == kClose) {
      finish();
      pos += kClose.size();
    } else {
      shown += markup[pos++];
    }
  }
  finish();
}

std::string RichText::BreakLines(Font& font, std::string_view text, int pixelSize, int wrapWidth) {
  std::string out(text);
  if (wrapWidth <= 0) return out;
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::string::npos;  // within the current line
  // At the end of each word: when the line has grown too wide, break it at
  // the space before that word.
  auto endOfWord = [&](std::size_t end) {
    // Without a space on the line there is nowhere to break, so a word that is too long stays
    // whole.
    if (lastSpace == std::string::npos) return;
    const std::string_view line = std::string_view(out).substr(lineStart, end - lineStart);
    if (font.Measure(line, pixelSize).x <= static_cast<float>(wrapWidth)) return;
    // In "aa bb cc" with room for two words, the end of "cc" finds the line too wide, the space at
    // 5 becomes the break and the next line starts at 6.
    out[lastSpace] = '\n';
    lineStart = lastSpace + 1;
    lastSpace = std::string::npos;
  };
  // Runs one step past the end, read as a line end, so that the last word is measured too.
  for (std::size_t pos = 0; pos <= out.size(); ++pos) {
    const char c = pos < out.size() ? out[pos] : '\n';
    if (c == ' ') {
      endOfWord(pos);
      lastSpace = pos;
    } else if (c == '\n') {
      endOfWord(pos);
      lineStart = pos + 1;
      lastSpace = std::string::npos;
    }
  }
  return out;
}

}  // namespace engine

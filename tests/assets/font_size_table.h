// The glyph sizes the two fonts must have, kept apart from the tool's own
// table so a slip in either shows up as a disagreement.
#pragma once

#include <string_view>

namespace velmora::testing {

struct GlyphSizeRule {
  int minWidth;
  int maxWidth;
  int minHeight;
  int maxHeight;
};

inline GlyphSizeRule smallFontSizeRule(int code) {
  struct Group {
    int width;
    int height;
    std::string_view characters;
  };
  static constexpr Group groups[] = {
      {4, 1, " "},
      {3, 3, "'`"},
      {3, 6, ":"},
      {3, 7, "!.;Iil"},
      {3, 8, ",|"},
      {4, 7, "()1[]r"},
      {4, 8, "_j"},
      {5, 4, "-"},
      {5, 5, "="},
      {5, 6, "+"},
      {5, 7, "/<>EFLT\\ft{}"},
      {6, 3, "\"^~"},
      {6, 6, "*"},
      {6, 7, "023456789ABCDGHJKOPQRSUVXYZabcdehknosuvxz"},
      {6, 8, "gpqy"},
      {7, 7, "$%&?N"},
      {8, 7, "#@MWmw"},
  };
  if (code == 127) return {6, 6, 7, 7};
  for (const Group& group : groups) {
    if (group.characters.find(static_cast<char>(code)) != std::string_view::npos) {
      return {group.width, group.width, group.height, group.height};
    }
  }
  return {0, 0, 0, 0};  // not a small-font code: matches no glyph
}

inline GlyphSizeRule largeFontSizeRule(int code) {
  constexpr std::string_view descenders = "gjpqy_";
  const bool letterOrDigit =
      (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9');
  if (code == ' ') return {10, 10, 1, 1};
  if (code == 'i') return {5, 5, 14, 14};
  if (descenders.find(static_cast<char>(code)) != std::string_view::npos) return {4, 17, 16, 16};
  if (letterOrDigit) return {4, 17, 14, 14};
  if (code == '\'') return {4, 17, 4, 4};
  if (code == '-') return {4, 17, 8, 8};
  return {4, 17, 1, 16};
}

}  // namespace velmora::testing

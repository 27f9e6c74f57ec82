// Reading source files and splitting the small text formats (GIMP palettes,
// font metrics) into lines and words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::assetc {

// The name a source goes by in messages: the path as the tool was given it.
std::string sourceName(const std::filesystem::path& path);

// Both throw AssetError naming the file when it is not a regular file or
// cannot be read.
std::vector<std::uint8_t> readSourceBytes(const std::filesystem::path& path);
std::string readSourceText(const std::filesystem::path& path);

// A byte-order mark at the start or a NUL byte anywhere, as "line N: ...":
// faults that no editor shows, which the text readers refuse first.
std::optional<std::string> hiddenTextFault(std::string_view text);

// The text with every byte outside printable ASCII written \xNN, for quoting
// a source line in a message.
std::string printable(std::string_view text);

// Lines without their "\n" or "\r\n"; a final line without a newline counts.
std::vector<std::string_view> splitLines(std::string_view text);

// Words separated by spaces or tabs.
std::vector<std::string_view> splitWords(std::string_view line);

std::string_view trimmed(std::string_view text);

// A plain decimal number (digits only, no sign); nullopt for anything else.
std::optional<int> parseDecimal(std::string_view word);

}  // namespace velmora::assetc

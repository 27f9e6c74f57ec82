#include "assetc/source_text.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "assetc/asset_error.h"

namespace velmora::assetc {

std::string sourceName(const std::filesystem::path& path) { return path.generic_string(); }

std::vector<std::uint8_t> readSourceBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(sourceName(path), "cannot be opened");
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw AssetError(sourceName(path), "cannot be read");
    return bytes;
}

std::string readSourceText(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readSourceBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int> parseDecimal(std::string_view word) {
    // from_chars alone would accept a leading '-' and stop quietly at junk.
    if (word.empty() || word.size() > 6) return std::nullopt;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

}  // namespace velmora::assetc

// Opening the XML sources (maps and tilesets), with faults named by line.
#pragma once

#include <filesystem>
#include <pugixml.hpp>
#include <string>

namespace velmora::mapc {

// The name a source goes by in messages: the path as it was given, tidied.
std::string sourceName(const std::filesystem::path& path);

// Refuses a file that cannot be read or is not well-formed XML; the message
// names the file, or the line where the XML breaks.
void loadXmlFile(const std::filesystem::path& path, pugi::xml_document& document);

}  // namespace velmora::mapc

// Opening the sources (maps, tilesets and their images), with faults named
// by line.
#pragma once

#include <filesystem>
#include <pugixml.hpp>
#include <string>

namespace velmora::mapc {

// The name a source goes by in messages: the path as it was given, tidied.
std::string sourceName(const std::filesystem::path& path);

// The whole of a source that must be a regular file; refuses a directory, a
// FIFO, a device or a dangling link (without blocking) naming what it is.
std::string readSourceFile(const std::filesystem::path& path);

// Why a file named inside a source cannot be read ("cannot be opened", "is a
// directory", ...), or nothing; for a file another reader opens afterwards.
std::string readFault(const std::filesystem::path& path);

// Refuses a file that cannot be read or is not well-formed XML; the message
// names the file, or the line where the XML breaks.
void loadXmlFile(const std::filesystem::path& path, pugi::xml_document& document);

}  // namespace velmora::mapc

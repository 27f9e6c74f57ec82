/*
 * Finds what has changed since a recording was made. digestFile reduces a file to its size and
 * CRC-32, a block at a time, and changesSinceRecording compares that digest with the one the
 * script holds for each data file, gathering the differences as text. NotedDataFiles keeps its own
 * list of names, so that a name is accepted once.
 */
#include "sessions/recorded_data.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/data_directory.h"
#include "platform/files.h"
#include "sessions/crc32.h"

namespace velmora {

bool digestFile(const char* path, DataDigest& digest) {
  std::string fault;
  std::FILE* file = files::openForReading(path, fault);
  if (file == nullptr) return false;
  digest = DataDigest{};
  unsigned char block[16384];
  std::uint32_t crc = 0;
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
    crc = crc32Of(crc, block, got);
    digest.size += got;
  }
  // A read error ends the loop just as the end of the file does; only ferror tells them apart, and
  // it must be asked before fclose.
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  digest.crc = crc;
  return read;
}

bool NotedDataFiles::first(const char* name) {
  // Only a name a recording's line can carry whole.
  const std::size_t length = std::strlen(name);
  // One of the 65 bytes is the terminator, so a name has 1 to 64 characters, the limit
  // dataFileNameBytes sets.
  if (length == 0 || length >= nameBytes) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(name[i]) <= ' ' || name[i] == '#' || name[i] == 0x7F) return false;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(names[i], name) == 0) return false;
  if (count == room) return false;
  std::snprintf(names[count++], nameBytes, "%s", name);
  return true;
}

std::string changesSinceRecording(const KeyScript& script, const char* version) {
  std::string lines;
  if (!script.version.empty() && script.version != version)
    lines +=
        "this session was recorded by version " + script.version + " of the game; this is " + version + "\n";
  for (const auto& noted : script.dataFiles) {
    DataDigest now;
    if (!digestFile(dataFilePath(noted.name.c_str()), now))
      lines += noted.name + " is missing or cannot be read; this session was recorded with it\n";
    else if (now.size != noted.size || now.crc != noted.crc)
      lines += noted.name + " has changed since this session was recorded\n";
  }
  return lines;
}

}  // namespace velmora

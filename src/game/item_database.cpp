#include "game/item_database.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/data_directory.h"
#include "platform/process.h"
#include "records/text_field.h"

namespace velmora {

std::uint8_t itemDatabase[itemDatabaseBytes];

void loadItemDatabase() {
  std::string fault;  // a FIFO or a folder is a file the game cannot open
  std::FILE* file = openDataFile("items.dat", fault);
  if (file == nullptr) fatalExit("Couldn't open file!\n\n");
  // One read; a short file leaves the rest as it was, zero from program load.
  const std::size_t got = std::fread(itemDatabase, 1, itemDatabaseBytes, file);
  (void)got;
  std::fclose(file);
}

ItemRecord::ItemRecord(int item)
    : bytes(itemDatabase + (item >= 0 && item < itemRecordCount ? item : 0) * itemRecordBytes) {}

char* itemTextForTextBox(int item) {
  const int record = item >= 0 && item < itemRecordCount ? item : 0;
  return reinterpret_cast<char*>(itemDatabase + record * itemRecordBytes + itemField::text);
}

std::string_view ItemRecord::name() const {
  return fieldText(reinterpret_cast<const char*>(bytes + itemField::name), itemField::nameBytes);
}

std::string_view ItemRecord::text() const {
  return fieldText(reinterpret_cast<const char*>(bytes + itemField::text), itemField::textBytes);
}

}  // namespace velmora

#include "game/item_database.h"

#include <cstdio>
#include <cstring>

#include "app/lifecycle.h"

namespace velmora {

std::uint8_t itemDatabase[itemDatabaseBytes];

void loadItemDatabase() {
  std::FILE* file = std::fopen("items.dat", "rb");
  if (file == nullptr) fatalMissingFile("Couldn't open file!\n\n");
  // One read; a short file leaves the rest as it was, zero from program load.
  const std::size_t got = std::fread(itemDatabase, 1, itemDatabaseBytes, file);
  (void)got;
  std::fclose(file);
}

}  // namespace velmora

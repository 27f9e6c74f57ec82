// velmora-items: "items.dat" from its CSV table, the CSV of an existing
// "items.dat" so that it can be edited in a spreadsheet, and the shops' stock
// as the game's C++ source. A refusal is one line on standard error naming the
// file and the fault, status 1, and no output.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "item_rules.h"
#include "item_table.h"
#include "platform/files.h"
#include "shop_stock.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

int compile(const std::string& input, const std::string& output) {
  std::string csv, error;
  if (!velmora::files::readFile(input, csv, error)) return fail(error);
  std::vector<std::uint8_t> file;
  velmora::items::TableLayout layout;
  if (!velmora::items::compileItemTable(csv, input, file, error, &layout)) return fail(error);
  if (!velmora::items::checkItemTable(file, layout, input, error)) return fail(error);
  if (!velmora::files::writeFile(output, file.data(), file.size(), error)) return fail(error);
  return 0;
}

// The stock is built into the game, so that it keeps reading only its data
// files; the table is compiled for the names, numbers and records the stock
// refers to.
int stock(const std::string& itemsInput, const std::string& stockInput, const std::string& output) {
  std::string csv, stockCsv, error;
  if (!velmora::files::readFile(itemsInput, csv, error)) return fail(error);
  std::vector<std::uint8_t> file;
  if (!velmora::items::compileItemTable(csv, itemsInput, file, error)) return fail(error);
  if (!velmora::files::readFile(stockInput, stockCsv, error)) return fail(error);
  velmora::items::ShopStock shops;
  if (!velmora::items::compileShopStock(stockCsv, stockInput, file, itemsInput, shops, error))
    return fail(error);
  if (!velmora::files::writeFile(output, velmora::items::shopStockSource(shops, stockInput), error))
    return fail(error);
  return 0;
}

int decompile(const std::string& input, const std::string& output) {
  std::string bytes, error;
  if (!velmora::files::readFile(input, bytes, error)) return fail(error);
  const std::string csv =
      velmora::items::decompileItemTable(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  if (!velmora::files::writeFile(output, csv, error)) return fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  velmora::files::guardStandardStreams();
  const bool stockCommand = argc == 5 && std::strcmp(argv[1], "stock") == 0;
  if (!stockCommand &&
      (argc != 4 || (std::strcmp(argv[1], "compile") != 0 && std::strcmp(argv[1], "decompile") != 0))) {
    std::fprintf(stderr,
                 "usage: velmora-items compile ITEMS.csv items.dat\n"
                 "       velmora-items decompile items.dat ITEMS.csv\n"
                 "       velmora-items stock ITEMS.csv SHOPS.csv SHOP_STOCK.cpp\n");
    return 2;
  }
  try {
    if (stockCommand) return stock(argv[2], argv[3], argv[4]);
    return std::strcmp(argv[1], "compile") == 0 ? compile(argv[2], argv[3]) : decompile(argv[2], argv[3]);
  } catch (const std::exception& exception) {  // out of memory for a huge input
    return fail(std::string(argv[2]) + ": " + exception.what());
  }
}

// The custom properties Tiled writes on maps, tiles and objects, read with the
// type each one must have. An unknown name is refused: in a hand-typed source
// it is most often a misspelt known one, which would otherwise pass silently.
#pragma once

#include <initializer_list>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace velmora::mapc {

class PropertyReader {
 public:
  // prefix starts every message about these properties, e.g. "map " or
  // "object 'baker' (id 12): ".
  PropertyReader(pugi::xml_node owner, std::string file, std::string prefix,
                 std::initializer_list<const char*> known);

  // Each returns nothing when the property is absent and refuses one of
  // another type or with a value that is not of its type.
  std::optional<std::string> text(const char* name) const;
  std::optional<long long> number(const char* name) const;
  std::optional<bool> flag(const char* name) const;

  // As number, and refuses an absent property or a value outside low..high.
  long long numberIn(const char* name, long long low, long long high,
                     std::optional<long long> fallback) const;

  [[noreturn]] void refuseProperty(const char* name, const std::string& fault) const;

  struct Property {
    std::string name;
    std::string type;          // how Tiled stores it: string, int, bool, ...
    std::string propertyType;  // the custom type it belongs to (an enum), if any
    std::string value;
  };
  // The property as written, whatever its type; nullptr when absent.
  const Property* any(const char* name) const { return find(name, nullptr); }

 private:
  const Property* find(const char* name, const char* type) const;
  [[noreturn]] void refuseUnknown(const std::string& name, std::initializer_list<const char*> known) const;

  std::string file_;
  std::string prefix_;
  std::vector<Property> properties_;
};

}  // namespace velmora::mapc

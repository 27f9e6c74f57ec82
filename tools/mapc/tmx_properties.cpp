/*
 * Loads all custom properties of one XML node at construction and then answers typed lookups from
 * that list. The constructor refuses unknown and repeated names, so later lookups by name are
 * unambiguous. text, number and flag go through find, which checks the stored type, and then check
 * or convert the value where needed. Faults end in refuse, which throws with the file and the
 * owner's prefix in the line.
 */
#include "tmx_properties.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "map_fault.h"

namespace velmora::mapc {

namespace {

// Edits (a letter added, dropped or changed) that turn one name into the other.
std::size_t editDistance(const std::string& from, const std::string& to) {
  // One row of the edit table is enough: row[j] is the cost of turning the letters of from read so
  // far into the first j letters of to. Case is ignored, so "Facing" is 0 from "facing".
  std::vector<std::size_t> row(to.size() + 1);
  for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(from[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(to[j - 1]));
      // The three choices are dropping a letter of from, adding one of to, and keeping or changing
      // the current pair. diagonal holds the value from the previous row that row[j - 1] has
      // already overwritten.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[to.size()];
}

}  // namespace

// A misspelt name is most often a letter or two from the one meant; past
// that, the names that are read here help more than a guess.
void PropertyReader::refuseUnknown(const std::string& name, std::initializer_list<const char*> known) const {
  // The map's own messages read "map property 'palette' ...".
  const std::string unknown = prefix_.size() >= 2 && prefix_.compare(prefix_.size() - 2, 2, ": ") == 0
                                  ? prefix_ + "unknown property '" + name + "'"
                                  : "unknown " + prefix_ + "property '" + name + "'";
  const char* closest = nullptr;
  std::size_t distance = 0;
  for (const char* candidate : known) {
    const std::size_t d = editDistance(name, candidate);
    // On a tie the name listed first wins.
    if (!closest || d < distance) closest = candidate, distance = d;
  }
  // The allowance grows with the known name: 3 edits for "appearance", 1 for "map". The minimum of
  // 1 means that "z" on an exit suggests "x".
  if (closest && distance <= std::max<std::size_t>(1, std::strlen(closest) / 3))
    refuse(file_, unknown + "; did you mean '" + closest + "'?");
  if (known.size() == 0) refuse(file_, unknown + "; it takes no properties");
  std::string names;
  std::size_t i = 0;
  for (const char* candidate : known) {
    names += (i == 0 ? "" : i + 1 == known.size() ? " and " : ", ") + std::string(candidate);
    ++i;
  }
  refuse(file_, unknown + (known.size() == 1 ? "; the one property here is " : "; the properties here are ") +
                    names);
}

PropertyReader::PropertyReader(pugi::xml_node owner, std::string file, std::string prefix,
                               std::initializer_list<const char*> known)
    : file_(std::move(file)), prefix_(std::move(prefix)) {
  for (pugi::xml_node node : owner.child("properties").children("property")) {
    // Tiled leaves out the type of a string property, hence the default.
    Property property{node.attribute("name").value(), node.attribute("type").as_string("string"),
                      node.attribute("propertytype").value(), ""};
    // Tiled writes a string with line breaks as the element's text.
    pugi::xml_attribute value = node.attribute("value");
    property.value = value ? value.value() : node.text().get();
    bool isKnown = false;
    for (const char* name : known) isKnown = isKnown || property.name == name;
    if (!isKnown) refuseUnknown(property.name, known);
    // Must run before the push_back, or each property would find itself. The null type matches by
    // name alone, so a repeat of another type is caught too.
    if (find(property.name.c_str(), nullptr))
      refuse(file_, prefix_ + "property '" + property.name + "' is given twice");
    properties_.push_back(std::move(property));
  }
}

// The pointer leads into properties_, which does not change after construction. A null type skips
// the type check.
const PropertyReader::Property* PropertyReader::find(const char* name, const char* type) const {
  for (const Property& property : properties_) {
    if (property.name != name) continue;
    if (type && property.type != type)
      refuseProperty(name, "is " + std::string(property.type == "int" ? "an " : "a ") + property.type +
                               "; it must be " + (std::strcmp(type, "int") == 0 ? "an " : "a ") + type);
    return &property;
  }
  return nullptr;
}

void PropertyReader::refuseProperty(const char* name, const std::string& fault) const {
  refuse(file_, prefix_ + "property '" + name + "' " + fault);
}

std::optional<std::string> PropertyReader::text(const char* name) const {
  const Property* property = find(name, "string");
  if (!property) return std::nullopt;
  return property->value;
}

std::optional<long long> PropertyReader::number(const char* name) const {
  const Property* property = find(name, "int");
  if (!property) return std::nullopt;
  long long value = 0;
  const char* first = property->value.data();
  const char* last = first + property->value.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // Also catches numbers too large for long long, and text such as "3.5", where parsing stops at
  // the point.
  if (error != std::errc() || end != last || first == last)
    refuseProperty(name, "is '" + property->value + "', not a whole number");
  return value;
}

std::optional<bool> PropertyReader::flag(const char* name) const {
  const Property* property = find(name, "bool");
  if (!property) return std::nullopt;
  if (property->value != "true" && property->value != "false")
    refuseProperty(name, "is '" + property->value + "', neither true nor false");
  return property->value == "true";
}

long long PropertyReader::numberIn(const char* name, long long low, long long high,
                                   std::optional<long long> fallback) const {
  const std::optional<long long> value = number(name);
  // The fallback decides whether the property is required: without one, absence is refused. A
  // fallback that is used must lie within low..high too.
  if (!value && !fallback) refuseProperty(name, "is missing");
  const long long result = value ? *value : *fallback;
  if (result < low || result > high)
    refuseProperty(name, "is " + std::to_string(result) + "; it must be " + std::to_string(low) + ".." +
                             std::to_string(high));
  return result;
}

}  // namespace velmora::mapc

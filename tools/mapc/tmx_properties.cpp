/*
 * Collects an element's custom properties once, in the constructor, and hands them out by name.
 * Names and duplicates are checked there, while types and values are checked only when a getter
 * asks, so a badly typed property that nobody reads goes unnoticed. The typed getters go through
 * find, and refusals raised after construction go through refuseProperty, which adds the file and
 * prefix.
 */
#include "tmx_properties.h"

#include <charconv>
#include <cstring>

#include "map_fault.h"

namespace velmora::mapc {

PropertyReader::PropertyReader(pugi::xml_node owner, std::string file, std::string prefix,
                               std::initializer_list<const char*> known)
    : file_(std::move(file)), prefix_(std::move(prefix)) {
  // An owner without a properties element gives a null node, whose empty child list leaves the
  // reader empty.
  for (pugi::xml_node node : owner.child("properties").children("property")) {
    // A property without a type attribute is a string.
    Property property{node.attribute("name").value(), node.attribute("type").as_string("string"),
                      node.attribute("propertytype").value(), ""};
    // Tiled writes a string with line breaks as the element's text.
    pugi::xml_attribute value = node.attribute("value");
    // The test is whether the attribute exists, so an empty value="" stays an empty string.
    property.value = value ? value.value() : node.text().get();
    bool isKnown = false;
    for (const char* name : known) isKnown = isKnown || property.name == name;
    if (!isKnown) refuse(file_, prefix_ + "unknown property '" + property.name + "'");
    // The null type matches an earlier property of any type; the new one is not stored yet, so it
    // cannot match itself.
    if (find(property.name.c_str(), nullptr))
      refuse(file_, prefix_ + "property '" + property.name + "' is given twice");
    properties_.push_back(std::move(property));
  }
}

// A null type accepts any. The pointer refers into properties_, so it must not outlive the reader.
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
  // from_chars stops at the first character that does not fit, so "12a" leaves end short of last.
  // Empty text, a leading "+" or space, and values too large for long long are refused too.
  if (error != std::errc() || end != last || first == last)
    refuseProperty(name, "is '" + property->value + "', not a whole number");
  return value;
}

std::optional<bool> PropertyReader::flag(const char* name) const {
  const Property* property = find(name, "bool");
  if (!property) return std::nullopt;
  // Only these exact spellings pass; "True" and "1" are refused.
  if (property->value != "true" && property->value != "false")
    refuseProperty(name, "is '" + property->value + "', neither true nor false");
  return property->value == "true";
}

long long PropertyReader::numberIn(const char* name, long long low, long long high,
                                   std::optional<long long> fallback) const {
  const std::optional<long long> value = number(name);
  if (!value && !fallback) refuseProperty(name, "is missing");
  const long long result = value ? *value : *fallback;
  // The fallback is held to the range as well: with 1..10 and a fallback of 0, an absent property
  // is refused.
  if (result < low || result > high)
    refuseProperty(name, "is " + std::to_string(result) + "; it must be " + std::to_string(low) + ".." +
                             std::to_string(high));
  return result;
}

}  // namespace velmora::mapc

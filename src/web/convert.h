// The one conversion between the core's types and the page's values: texts
// cross as UTF-16 (std::u16string, which embind makes a JS string), file
// bytes as Uint8Array, an absent value as null, a list as an array. The
// structs without an optional field are embind value objects, registered
// where their concept is bound; this header holds what they cannot say.
#pragma once

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/narrow_text.h"

namespace pelmora::web {

using emscripten::val;

inline std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
inline std::u16string Text(std::u16string_view text) { return std::u16string(text); }

// A Uint8Array's bytes, copied in one call rather than element by element
// (which takes seconds for a file of megabytes).
inline std::string Bytes(const val& array) {
  std::string bytes(array["length"].as<std::size_t>(), '\0');
  val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
      .call<void>("set", array);
  return bytes;
}

// A value as the page reads it: the value itself, null when absent, a
// number for the core's counts and addresses.
inline val ToJs(const val& value) { return value; }
inline val ToJs(bool value) { return val(value); }
inline val ToJs(int value) { return val(value); }
inline val ToJs(std::size_t value) { return val(static_cast<double>(value)); }
inline val ToJs(const std::u16string& text) { return val(text); }
inline val ToJs(std::u16string_view text) { return val(std::u16string(text)); }
inline val ToJs(const char* text) { return val(std::string(text)); }
inline val ToJs(const std::string& ascii) { return val(ascii); }
template <typename Value>
val ToJs(const std::optional<Value>& value) {
  return value ? ToJs(*value) : val::null();
}

// {name: value, ...} with each value converted.
inline val ObjectOf(std::initializer_list<std::pair<const char*, val>> fields) {
  val object = val::object();
  for (const auto& [name, value] : fields) object.set(name, value);
  return object;
}

// [convert(item), ...]; without `convert`, each item as ToJs gives it.
template <typename Range, typename Convert>
val ArrayOf(const Range& items, Convert convert) {
  val array = val::array();
  for (const auto& item : items) array.call<void>("push", convert(item));
  return array;
}
template <typename Range>
val ArrayOf(const Range& items) {
  return ArrayOf(items, [](const auto& item) { return ToJs(item); });
}

}  // namespace pelmora::web

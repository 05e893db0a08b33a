// The shared business tables with the compact JSON text of each kept between changes: phones
// read the whole snapshot every few seconds, and re-serialising ten thousand records for each
// read would cost far more than the read itself.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "wifi/json.hpp"

namespace garolan::wifi {

class SharedTables {
public:
  // A snapshot's `tables` object: table name → array of records (other values are kept as they
  // are and refused by mutations).
  void replace(Json tables);
  const Json &all() const { return m_tables; }
  // The table's value, or null when it does not exist.
  const Json *find(std::string_view name) const;
  // The table for a change; created as an empty array when missing. Its cached text is dropped.
  Json &for_change(std::string_view name);
  // The compact JSON text of the whole object, equal to to_json_text(all()). Shared, so that a
  // response can send it without copying megabytes for each phone.
  std::shared_ptr<const std::string> text() const;

private:
  Json m_tables = Json::object();
  mutable std::map<std::string, std::string, std::less<>> m_texts;
  mutable std::shared_ptr<const std::string> m_whole;
};

// A JSON value with its compact text kept until the next change (the tombstones).
class CachedJson {
public:
  explicit CachedJson(Json value) : m_value(std::move(value)) {}
  const Json &value() const { return m_value; }
  // The value for a change: its cached text is dropped.
  Json &for_change() {
    m_text.reset();
    return m_value;
  }
  std::shared_ptr<const std::string> text() const;

private:
  Json m_value;
  mutable std::shared_ptr<const std::string> m_text;
};

} // namespace garolan::wifi

// The shared business tables with the compact JSON text of each kept between changes: phones
// read the whole snapshot every few seconds, and re-serialising ten thousand records for each
// read would cost far more than the read itself.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "wifi/json.hpp"

namespace garolan::wifi {

class SharedTables {
public:
  // A snapshot's `tables` object: table name → array of records (other values are kept as they
  // are and refused by mutations).
  void replace(Json tables);
  // One table's value, created when missing; the other tables and their cached texts stay.
  void replace_one(std::string_view name, Json records);
  const Json &all() const { return m_tables; }
  // The table's value, or null when it does not exist.
  const Json *find(std::string_view name) const;
  // The record of that table with that id (the first one), found through a per-table index.
  const Json *record(std::string_view table, std::string_view id) const;
  // Replaces the record with the same id in place, or appends it; a missing table is created.
  // Only for tables that are arrays or missing.
  void put(std::string_view table, Json record);
  // Removes every record with that id when the table is an array.
  void remove(std::string_view table, std::string_view id);
  // Removes every record whose id is listed, in one pass, when the table is an array.
  void remove_all(std::string_view table, const std::unordered_set<std::string> &ids);
  // The compact JSON text of the whole object, equal to to_json_text(all()). Shared, so that a
  // response can send it without copying megabytes for each phone.
  std::shared_ptr<const std::string> text() const;

private:
  Json m_tables = Json::object();
  mutable std::map<std::string, std::string, std::less<>> m_texts;
  mutable std::shared_ptr<const std::string> m_whole;
  // id → position, built on the first lookup in a table and dropped when positions move.
  mutable std::map<std::string, std::unordered_map<std::string, std::size_t>, std::less<>> m_index;

  // The table for a change; created as an empty array when missing. Its cached texts are dropped.
  Json &for_change(std::string_view name);
  std::unordered_map<std::string, std::size_t> &index_of(std::string_view table) const;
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

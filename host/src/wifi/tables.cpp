// Tables and their cached texts; the cache is only ever dropped, never patched.
#include "wifi/tables.hpp"

#include "wifi/runtime.hpp"

namespace garolan::wifi {

void SharedTables::replace(Json tables) {
  // A value that is not an object becomes an empty object. Every cache goes, since any table may
  // have changed.
  m_tables = tables.is_object() ? std::move(tables) : Json::object();
  m_texts.clear();
  m_whole.reset();
  m_index.clear();
}

void SharedTables::replace_one(std::string_view name, Json records) {
  for_change(name) = std::move(records);
  // for_change drops only the texts, so the id index is dropped here because positions may differ
  // in the new value.
  if (auto index = m_index.find(name); index != m_index.end())
    m_index.erase(index);
}

const Json *SharedTables::find(std::string_view name) const {
  auto found = m_tables.find(name);
  return found == m_tables.end() ? nullptr : &*found;
}

Json &SharedTables::for_change(std::string_view name) {
  // Any change invalidates the whole text, but only this table's own text. The id index is left
  // for the caller to keep or drop.
  m_whole.reset();
  if (auto cached = m_texts.find(name); cached != m_texts.end())
    m_texts.erase(cached);
  auto found = m_tables.find(name);
  if (found != m_tables.end())
    return *found;
  // A missing table is created as an empty array, so a change never meets a null table.
  return m_tables[std::string(name)] = Json::array();
}

// The index is built once per table and kept in the mutable map. The reference it returns stays
// valid across later emplaces because std::map nodes do not move. Tables that are missing or not
// arrays get an empty index, and records without a text id are skipped.
std::unordered_map<std::string, std::size_t> &SharedTables::index_of(std::string_view table) const {
  auto found = m_index.find(table);
  if (found != m_index.end())
    return found->second;
  std::unordered_map<std::string, std::size_t> positions;
  if (const Json *records = find(table); records != nullptr && records->is_array()) {
    for (std::size_t i = 0; i < records->size(); ++i) {
      if (auto id = text_field((*records)[i], "id"))
        positions.try_emplace(std::move(*id), i); // the first record of an id wins
    }
  }
  return m_index.emplace(std::string(table), std::move(positions)).first->second;
}

const Json *SharedTables::record(std::string_view table, std::string_view id) const {
  const auto &positions = index_of(table);
  auto found = positions.find(std::string(id));
  // A position exists only if the table was found as an array when the index was built, so find
  // here does not return null.
  return found == positions.end() ? nullptr : &(*find(table))[found->second];
}

void SharedTables::put(std::string_view table, Json record) {
  // A record without a text id is indexed under the empty id, so such records replace one another.
  const std::string id = text_or(record, "id", "");
  // The index is taken before for_change because for_change leaves it in place. A new record's
  // position is recorded just below, so the index stays correct without a rebuild.
  auto &positions = index_of(table);
  auto found = positions.find(id);
  Json &records = for_change(table);
  if (found != positions.end()) {
    records[found->second] = std::move(record);
    return;
  }
  records.push_back(std::move(record));
  positions.emplace(id, records.size() - 1);
}

void SharedTables::remove(std::string_view table, std::string_view id) {
  const Json *records = find(table);
  // The early return keeps for_change from creating a table that did not exist.
  if (records == nullptr || !records->is_array())
    return;
  remove_records(for_change(table), id);
  // Removal shifts later records, so the whole index for this table is dropped and rebuilt on the
  // next lookup.
  if (auto index = m_index.find(table); index != m_index.end())
    m_index.erase(index);
}

void SharedTables::remove_all(std::string_view table, const std::unordered_set<std::string> &ids) {
  const Json *records = find(table);
  if (ids.empty() || records == nullptr || !records->is_array())
    return;
  Json kept = Json::array();
  for (Json &record : for_change(table)) {
    auto id = text_field(record, "id");
    // Records without a text id are always kept.
    if (!id || !ids.contains(*id))
      kept.push_back(std::move(record));
  }
  // The second call to for_change only clears caches that are already empty, then stores the kept
  // records.
  for_change(table) = std::move(kept);
  if (auto index = m_index.find(table); index != m_index.end())
    m_index.erase(index);
}

std::shared_ptr<const std::string> SharedTables::text() const {
  if (m_whole)
    return m_whole;
  // Only tables whose text was dropped since the last call are serialised again; the others reuse
  // their cached text. The result is shared until the next change.
  std::string out = "{";
  bool first = true;
  for (const auto &item : m_tables.items()) {
    if (!first)
      out += ',';
    first = false;
    out += to_json_text(Json(item.key()));
    out += ':';
    auto cached = m_texts.find(item.key());
    if (cached == m_texts.end())
      cached = m_texts.emplace(item.key(), to_json_text(item.value())).first;
    out += cached->second;
  }
  out += '}';
  m_whole = std::make_shared<const std::string>(std::move(out));
  return m_whole;
}

std::shared_ptr<const std::string> CachedJson::text() const {
  // The text is built on the first read after a change and shared until for_change drops it.
  if (!m_text)
    m_text = std::make_shared<const std::string>(to_json_text(m_value));
  return m_text;
}

} // namespace garolan::wifi

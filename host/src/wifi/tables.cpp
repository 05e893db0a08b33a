// Tables and their cached texts; the cache is only ever dropped, never patched.
#include "wifi/tables.hpp"

namespace garolan::wifi {

void SharedTables::replace(Json tables) {
  m_tables = tables.is_object() ? std::move(tables) : Json::object();
  m_texts.clear();
}

const Json *SharedTables::find(std::string_view name) const {
  auto found = m_tables.find(name);
  return found == m_tables.end() ? nullptr : &*found;
}

Json &SharedTables::for_change(std::string_view name) {
  if (auto cached = m_texts.find(name); cached != m_texts.end())
    m_texts.erase(cached);
  auto found = m_tables.find(name);
  if (found != m_tables.end())
    return *found;
  return m_tables[std::string(name)] = Json::array();
}

std::string SharedTables::text() const {
  std::string out = "{";
  bool first = true;
  for (const auto &[name, value] : m_tables.items()) {
    if (!first)
      out += ',';
    first = false;
    out += to_json_text(Json(name));
    out += ':';
    auto cached = m_texts.find(name);
    if (cached == m_texts.end())
      cached = m_texts.emplace(std::string(name), to_json_text(value)).first;
    out += cached->second;
  }
  out += '}';
  return out;
}

} // namespace garolan::wifi

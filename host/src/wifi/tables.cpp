// Tables and their cached texts; the cache is only ever dropped, never patched.
#include "wifi/tables.hpp"

namespace garolan::wifi {

void SharedTables::replace(Json tables) {
  m_tables = tables.is_object() ? std::move(tables) : Json::object();
  m_texts.clear();
  m_whole.reset();
}

const Json *SharedTables::find(std::string_view name) const {
  auto found = m_tables.find(name);
  return found == m_tables.end() ? nullptr : &*found;
}

Json &SharedTables::for_change(std::string_view name) {
  m_whole.reset();
  if (auto cached = m_texts.find(name); cached != m_texts.end())
    m_texts.erase(cached);
  auto found = m_tables.find(name);
  if (found != m_tables.end())
    return *found;
  return m_tables[std::string(name)] = Json::array();
}

std::shared_ptr<const std::string> SharedTables::text() const {
  if (m_whole)
    return m_whole;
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
  if (!m_text)
    m_text = std::make_shared<const std::string>(to_json_text(m_value));
  return m_text;
}

} // namespace garolan::wifi

// The ids of the operations already accepted, oldest first, with a hash lookup: every mutation
// asks whether its op_uuid is known, and the list holds a thousand ids or more.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace garolan::wifi {

class AppliedOperations {
public:
  bool contains(const std::string &operation) const { return m_counts.contains(operation); }
  void add(std::string operation);
  // Drops the oldest ids until at most `kept` remain.
  void cut_to(std::size_t kept);
  void clear();
  const std::deque<std::string> &list() const { return m_list; }

private:
  std::deque<std::string> m_list;
  // A count, not a set: a state file written by hand may repeat an id.
  std::unordered_map<std::string, std::size_t> m_counts;
};

} // namespace garolan::wifi

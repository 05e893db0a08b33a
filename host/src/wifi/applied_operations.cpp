// Appends and cuts keep the list and the counts in step.
#include "wifi/applied_operations.hpp"

namespace garolan::wifi {

void AppliedOperations::add(std::string operation) {
  ++m_counts[operation];
  m_list.push_back(std::move(operation));
}

void AppliedOperations::cut_to(std::size_t kept) {
  while (m_list.size() > kept) {
    auto count = m_counts.find(m_list.front());
    if (count != m_counts.end() && --count->second == 0)
      m_counts.erase(count);
    m_list.pop_front();
  }
}

void AppliedOperations::clear() {
  m_list.clear();
  m_counts.clear();
}

} // namespace garolan::wifi

// The JSON API of the Wi-Fi server: info, salt, rejoindre, login, snapshot, mutate, logout.
// Each route runs with the state lock held and answers a status code and compact JSON text; the
// server writes the answer after letting the lock go, once the state file holds what it tells.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "wifi/http.hpp"
#include "wifi/runtime.hpp"

namespace garolan::wifi {

struct ApiAnswer {
  int status = 200;
  std::string json;
  // Cached texts that continue `json` (the snapshot's tables and tombstones).
  std::vector<std::shared_ptr<const std::string>> tail = {};
  // The answer tells of a change kept in the state file: it goes out once this save is on disk.
  SaveTicket durable = std::nullopt;

  std::string whole() const;
};

// Exact match on the upper-cased method and the decoded, case-sensitive path.
bool is_api_route(const Request &request);

// Answers an API request; only call it for requests where is_api_route is true.
ApiAnswer answer_api(WifiRuntime &state, const Request &request, std::int64_t now);

// The session behind a bearer token, or the refusal message (always a 401). Marks found
// sessions revoked when they expired, idled or lost their account; slides the idle window.
struct CheckedSession {
  std::size_t index;
  Json account;
};
std::variant<CheckedSession, std::string> check_session(WifiRuntime &state, std::string_view token,
                                                        std::int64_t now);

} // namespace garolan::wifi

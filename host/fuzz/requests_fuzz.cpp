// libFuzzer target: bytes as a hostile phone on the garage's Wi-Fi would send them, through the
// request parser and the API handlers. An input is a stream of pipelined requests, each framed as
// the server frames one (head up to its limit, Content-Length, body); those that name an API route
// are answered by a small garage's state, made afresh for every input so that a finding replays
// alone. Besides the sanitizers' findings, a handler that answers anything but compact JSON with a
// known status, or that stores a version past the limit, stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "wifi/http.hpp"
#include "wifi/limits.hpp"
#include "wifi/routes.hpp"
#include "wifi/runtime.hpp"
#include "wifi_support.hpp"

namespace {

using namespace garolan;
using namespace garolan::wifi;

// The session every seed uses: "Authorization: Bearer " followed by 64 "f".
const std::string fuzz_token(64, 'f');
constexpr int requests_per_input = 8;

void stop(const char *what, std::string_view detail) {
  std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void give_session(WifiRuntime &state, std::int64_t now) {
  Json session = Json::object();
  session["token"] = fuzz_token;
  session["compte_id"] = "c-gil";
  session["identifiant"] = "gil";
  session["nom_complet"] = "Gilles";
  session["role"] = "gestionnaire";
  session["device_label"] = "Appareil collaborateur";
  session["cree_le_ms"] = now;
  session["derniere_activite_ms"] = now;
  session["expire_le_ms"] = now + limits::session_lifetime_ms;
  session["revoquee"] = false;
  state.sessions.push_back(std::move(session));
}

void check_answer(const ApiAnswer &answer) {
  switch (answer.status) {
  case 200:
  case 400:
  case 401:
  case 403:
  case 404:
  case 409:
  case 429:
  case 500:
    break;
  default:
    stop("status", std::to_string(answer.status));
  }
  const std::string text = answer.whole();
  Result<Json> parsed = parse_json(text);
  if (!parsed || !parsed.value().is_object() || to_json_text(parsed.value()) != text)
    stop("not compact JSON", text);
  Response response{answer.status, "application/json; charset=utf-8", answer.json, answer.tail};
  if (response_head(response).find("\r\nContent-Length: " + std::to_string(text.size()) + "\r\n") ==
      std::string::npos)
    stop("length", text);
}

void check_versions(const WifiRuntime &state) {
  for (const auto &[table, records] : state.tables.all().items()) {
    if (!records.is_array())
      continue;
    for (const Json &record : records) {
      auto version = whole_field(record, "version_enregistrement");
      if (version && (*version < 0 || *version > limits::max_record_version))
        stop("stored version", to_json_text(record));
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const Json snapshot = testing::garage_snapshot();
  const std::int64_t now = testing::start_ms;
  WifiRuntime state;
  state.tokens = TokenMaker(SipKey{1, 2});
  publish_snapshot(state, snapshot);
  give_session(state, now);

  std::string_view rest(reinterpret_cast<const char *>(data), size);
  for (int i = 0; i < requests_per_input && !rest.empty(); ++i) {
    // The server stops reading a head past its limit; what it has read by then is at most one
    // chunk more.
    auto end = head_end(rest.substr(0, limits::header_limit + limits::read_chunk));
    if (!end)
      break;
    std::optional<Request> request = parse_head(rest.substr(0, *end));
    rest.remove_prefix(*end);
    if (!request)
      break;
    const std::string_view body = rest.substr(0, request->content_length);
    rest.remove_prefix(body.size());
    request->body = std::string(body);
    request->peer = "192.168.1." + std::to_string(i % 3);
    if (!is_api_route(*request))
      continue;
    check_answer(answer_api(state, *request, now + i));
    check_versions(state);
  }
  take_mutations(state, now);
  return 0;
}

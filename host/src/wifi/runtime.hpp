// The Wi-Fi server state: what the main device published (accounts, invitations, settings,
// tables, tombstones) and what collaborators did (sessions, pending mutations, applied
// operations, revision). It holds no lock itself: every function here expects the caller to hold
// the one mutex of WifiShared (see wifi_server.hpp) for its whole run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/product.hpp"
#include "wifi/applied_operations.hpp"
#include "wifi/json.hpp"
#include "wifi/limits.hpp"
#include "wifi/state_writer.hpp"
#include "wifi/tables.hpp"
#include "wifi/token.hpp"

namespace garolan::wifi {

struct WifiRuntime {
  std::string app_name = "TALVIK";
  // Until the first snapshot names them. The package id names the state file's folder: another
  // default would move the users' state files.
  std::string app_version = product::version;
  std::string package_id = "com.talvik.app";
  std::vector<Json> accounts;
  std::vector<Json> invitations;
  CachedJson tombstones{Json::array()};
  std::vector<Json> sessions;
  std::vector<Json> pending;
  AppliedOperations applied_operations;
  std::string ip = "127.0.0.1";
  std::uint16_t port = limits::default_port;
  Json structure = nullptr;
  SharedTables tables;
  std::uint64_t revision = 1;
  bool accounts_changed = false;
  bool invitations_changed = false;

  // Folder standing for the local application data folder; the state file lives under it in
  // TALVIK/<package folder>/. No folder: no state file at all.
  std::optional<std::filesystem::path> state_root;
  StateFileWriter state_writer;
  TokenMaker tokens;
};

// Lays a snapshot over the state (keys missing or of another type change nothing) and adds 1 to
// the revision.
void publish_snapshot(WifiRuntime &state, Json snapshot);

std::optional<std::filesystem::path> state_file_path(const WifiRuntime &state);
// Reads the state file when it holds an object: live sessions, applied operations, revision.
void load_state_file(WifiRuntime &state, std::int64_t now);
// Hands sessions, applied operations and revision to the state file writer; failures are
// silent (the state stays in memory).
void save_state_file(WifiRuntime &state);
// Waits until the last save is on disk.
void flush_state_file(WifiRuntime &state);

bool session_is_active(const Json &session, std::int64_t now);
Json active_sessions(const WifiRuntime &state, std::int64_t now);

// The answer of tirer_mutations_wifi; empties the pending list and clears the change flags.
Json take_mutations(WifiRuntime &state, std::int64_t now);

// Marks revoked every session with this token, then saves the state file.
void revoke_session(WifiRuntime &state, std::string_view token);

// Status object of etat_serveur_wifi / demarrer_serveur_wifi.
Json status_object(const WifiRuntime &state, bool running, std::int64_t now);

// The first account whose lower-cased identifiant equals `lowered`.
const Json *account_by_identifier(const WifiRuntime &state, std::string_view lowered);

// A copy of the account without its salt and hashes.
Json public_account(const Json &account);

} // namespace garolan::wifi

namespace garolan::wifi {

// Record helpers shared by the publication and the mutation route. Only objects whose `id` is a
// text equal to `id` match.
std::optional<std::size_t> record_index(const Json &records, std::string_view id);
void remove_records(Json &records, std::string_view id);
// Drops the tombstones of one record; touches (and so re-serialises) nothing when there is none.
void remove_tombstones(CachedJson &tombstones, std::string_view table, std::string_view id);

} // namespace garolan::wifi

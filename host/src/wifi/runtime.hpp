// The Wi-Fi server state: what the main device published (accounts, invitations, settings,
// tables, tombstones) and what collaborators did (sessions, pending mutations, applied
// operations, revision). It holds no lock itself: every function here expects the caller to hold
// the one mutex of WifiShared (see wifi_server.hpp) for its whole run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/product.hpp"
#include "wifi/applied_operations.hpp"
#include "wifi/failed_attempts.hpp"
#include "wifi/json.hpp"
#include "wifi/limits.hpp"
#include "wifi/state_writer.hpp"
#include "wifi/tables.hpp"
#include "wifi/token.hpp"

namespace garolan::wifi {

// An accepted mutation waiting for the main device, with its compact text kept for the state file.
struct PendingMutation {
  Json value;
  std::shared_ptr<const std::string> text;

  static PendingMutation of(Json value);
};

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
  std::vector<PendingMutation> pending;
  // Taken by the main device but not yet followed by its next publication, which tells that it
  // has written them: until then the state file keeps them, so that a crash in between offers
  // them again rather than losing them (the main device skips a record it already holds).
  std::vector<std::shared_ptr<const std::string>> handed;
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
  // The first load after the process starts is the one that brings back the pending mutations
  // of the previous run and sweeps its unfinished temporary files.
  bool loaded_once = false;
  StateFileWriter state_writer;
  TokenMaker tokens;
  FailedAttempts failed_attempts;
};

// Lays a snapshot over the state (keys missing or of another type change nothing) and adds 1 to
// the revision. Besides `tables`, which replaces every table, `tables_modifiees` replaces only the
// tables it names and `enregistrements_modifies` only the records it names ({"maj": [...],
// "supprimes": [...]} per table), in that order, each under the pending mutations.
void publish_snapshot(WifiRuntime &state, Json snapshot);

std::optional<std::filesystem::path> state_file_path(const WifiRuntime &state);
// Reads the state file when it holds an object: live sessions, applied operations, revision; at
// the first load of the process also the mutations the main device had not taken (laid over the
// tables again) and the removal of temporary files left by a crash.
void load_state_file(WifiRuntime &state, std::int64_t now);
// Asks the state file writer for a write of the state as it now is (sessions, applied operations,
// revision, mutations not yet written by the main device). The ticket is what to wait for before
// telling anyone the change is kept; nothing when there is no state file.
using SaveTicket = std::optional<std::uint64_t>;
SaveTicket save_state_file(WifiRuntime &state);
// Waits, without the state's lock, until the save is on disk. No ticket: nothing to wait for.
Status wait_for_state_file(WifiRuntime &state, SaveTicket ticket);
// Waits, without the state's lock, until every save asked for so far is written.
void flush_state_file(WifiRuntime &state);

bool session_is_active(const Json &session, std::int64_t now);
Json active_sessions(const WifiRuntime &state, std::int64_t now);

// The answer of tirer_mutations_wifi; empties the pending list and clears the change flags.
Json take_mutations(WifiRuntime &state, std::int64_t now);

// Marks revoked every session with this token, then saves the state file.
SaveTicket revoke_session(WifiRuntime &state, std::string_view token);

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

// Milliseconds from `since` to `now`, 0 when `since` is later; no overflow for any stored value.
std::int64_t elapsed_ms(std::int64_t now, std::int64_t since);

} // namespace garolan::wifi

// Publication, state file, sessions and the take of pending mutations. The caller holds the lock.
#include "wifi/runtime.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <unordered_set>

#include "base/text.hpp"
#include "platform/platform.hpp"

namespace garolan::wifi {
namespace {

// Joined under the package's folder by state_file_path to give the one state file per package.
constexpr const char *state_file_name = "wifi_state.json";
// Passed to safe_file_name together with package_id when state_file_path forms the package's
// folder name.
constexpr std::string_view default_package = "com.talvik.app";

// Gives nullopt when the file cannot be opened or a read error occurs; an empty file gives an
// empty string.
std::optional<std::string> read_whole_file(const std::filesystem::path &file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream)
    return std::nullopt;
  // The extra parentheses around the first iterator keep this a variable definition rather than a
  // function declaration.
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  // Only badbit marks a real read error; reaching the end of the stream is the expected way the
  // copy stops.
  if (stream.bad())
    return std::nullopt;
  return bytes;
}

// Moves each element out rather than copying, so the caller's array is left holding moved-from
// values; callers check is_array before calling.
std::vector<Json> array_items(Json &&array) {
  return std::vector<Json>(std::make_move_iterator(array.begin()),
                           std::make_move_iterator(array.end()));
}

// The first account whose id equals the session's compte_id decides, through its actif flag; a
// session naming no listed account counts as inactive.
bool names_active_account(const WifiRuntime &state, const Json &session) {
  const std::string account_id = text_or(session, "compte_id", "");
  for (const Json &account : state.accounts) {
    if (text_field(account, "id") == account_id)
      return true_field(account, "actif");
  }
  return false;
}

// One pending mutation laid over the records of its table (an array).
void lay_mutation_over(const Json &mutation, Json &records) {
  std::string type = text_or(mutation, "type", "");
  // An upsert replaces the record with the same id where it stands, keeping table order, or
  // appends it; a delete drops every record with that id; any other type changes nothing.
  if (type == "upsert" && mutation.contains("record") && mutation["record"].is_object()) {
    const Json &record = mutation["record"];
    std::string id = text_or(record, "id", "");
    if (auto at = record_index(records, id))
      records[*at] = record;
    else
      records.push_back(record);
  } else if (type == "delete") {
    remove_records(records, text_or(mutation, "id", ""));
  }
}

// Pending mutations stay visible to collaborators until the main device has taken them and its
// next snapshot carries them itself.
void lay_pending_over(const std::vector<PendingMutation> &pending, Json &tables) {
  // Mutations are laid in acceptance order, so a later upsert or delete of the same id wins over
  // an earlier one.
  for (const PendingMutation &entry : pending) {
    const Json &mutation = entry.value;
    std::string table = text_or(mutation, "table", "");
    if (table.empty())
      continue;
    // operator[] creates a missing table as null, turned into an empty array so an upsert can add
    // to it; a table present but not an array is skipped unchanged.
    Json &records = tables[table];
    if (records.is_null())
      records = Json::array();
    if (!records.is_array())
      continue;
    lay_mutation_over(mutation, records);
  }
}

// `tables_modifiees`: each array replaces its table alone, with the pending mutations of that
// table laid over it as for `tables`; the other tables, which already carry theirs, stay as they
// are. The main device sends only the tables it changed, so that a publication every 2 seconds
// does not carry megabytes of unchanged records.
void replace_changed_tables(WifiRuntime &state, Json &changed) {
  for (auto &item : changed.items()) {
    Json &records = item.value();
    if (!records.is_array())
      continue;
    // Only this table's pending mutations are laid, in order, before the array replaces the stored
    // table; the moved-from value stays behind in the snapshot.
    for (const PendingMutation &entry : state.pending) {
      if (text_or(entry.value, "table", "") == item.key())
        lay_mutation_over(entry.value, records);
    }
    state.tables.replace_one(item.key(), std::move(records));
  }
}

// Mutations read back from the state file: objects of a known type naming a table; anything else
// in a hand-edited file is dropped rather than offered to the main device.
std::vector<PendingMutation> saved_pending(const Json &saved) {
  std::vector<PendingMutation> restored;
  auto list = saved.find("pending_mutations");
  if (list == saved.end() || !list->is_array())
    return restored;
  // Each kept entry gets its compact text made again by PendingMutation::of, so the state file
  // will hold it as one line.
  for (const Json &mutation : *list) {
    const std::string type = text_or(mutation, "type", "");
    if ((type == "upsert" || type == "delete") && !text_or(mutation, "table", "").empty())
      restored.push_back(PendingMutation::of(mutation));
  }
  return restored;
}

// Brings back the mutations a previous run accepted and the main device had not written: they are
// pending again and laid over the tables published at this start.
void restore_pending(WifiRuntime &state, std::vector<PendingMutation> restored) {
  // Nothing to lay, so the tables are not copied and replaced.
  if (restored.empty())
    return;
  // Works on a copy of every table, then swaps the whole set in, since restored mutations may
  // touch any table.
  Json tables = state.tables.all();
  lay_pending_over(restored, tables);
  state.tables.replace(std::move(tables));
  for (PendingMutation &mutation : restored) {
    // Each restored operation id is added to applied_operations once, so the list names every
    // pending operation again after a restart; the contains check avoids a duplicate entry.
    const std::string operation = text_or(mutation.value, "op_uuid", "");
    if (!operation.empty() && !state.applied_operations.contains(operation))
      state.applied_operations.add(operation);
    state.pending.push_back(std::move(mutation));
  }
}

// The state file's text: the small fields indented, then one line per mutation not yet written by
// the main device, whose compact texts were made once when each was accepted.
std::string state_file_text(const Json &fields,
                            const std::vector<std::shared_ptr<const std::string>> &mutations) {
  // Relies on the indented text ending in "\n}" and on fields not being empty, as save_state_file
  // ensures. With fields {"revision":3}: "{\n  \"revision\": 3\n}" is cut to "{\n  \"revision\":
  // 3", then ",\n  \"pending_mutations\": [" is appended; no mutations close with "]\n}", two give
  // "[\n    A,\n    B\n  ]\n}".
  std::string text = to_indented_json_text(fields);
  text.resize(text.size() - 2); // the closing "\n}"
  text += ",\n  \"pending_mutations\": [";
  for (std::size_t i = 0; i < mutations.size(); ++i) {
    text += i == 0 ? "\n    " : ",\n    ";
    text += *mutations[i];
  }
  text += mutations.empty() ? "]\n}" : "\n  ]\n}";
  return text;
}

// `enregistrements_modifies`: table → {"maj": records, "supprimes": ids}. Only those records
// change; the pending mutations on them are laid over again, as `tables` would. A table that is
// not an array is left alone, as mutations leave it.
void replace_changed_records(WifiRuntime &state, const Json &changed) {
  for (const auto &item : changed.items()) {
    const Json &change = item.value();
    const std::string &table = item.key();
    const Json *current = state.tables.find(table);
    // A table not stored yet may receive records; a stored table that is not an array is left
    // alone.
    if (!change.is_object() || (current != nullptr && !current->is_array()))
      continue;
    // Non-string ids in supprimes are ignored.
    std::unordered_set<std::string> removed;
    if (auto ids = change.find("supprimes"); ids != change.end() && ids->is_array()) {
      for (const Json &id : *ids) {
        if (id.is_string())
          removed.insert(id.get<std::string>());
      }
    }
    // Removals come before the maj records, so an id both removed and listed in maj ends present
    // with its maj version.
    state.tables.remove_all(table, removed);
    // Starts from the removed ids so that a pending upsert on a removed record puts it back, as a
    // full table would show it.
    std::unordered_set<std::string> touched = removed;
    if (auto records = change.find("maj"); records != change.end() && records->is_array()) {
      for (const Json &record : *records) {
        auto id = text_field(record, "id");
        // Records without a non-empty string id cannot be matched and are skipped.
        if (!record.is_object() || !id || id->empty())
          continue;
        state.tables.put(table, record);
        touched.insert(*id);
      }
    }
    // Pending mutations go in acceptance order, but only those whose id was touched here; an
    // upsert puts its record again, every other mutation removes the record by its id field.
    for (const PendingMutation &entry : state.pending) {
      const Json &mutation = entry.value;
      if (text_or(mutation, "table", "") != table)
        continue;
      const bool upsert = text_or(mutation, "type", "") == "upsert" &&
                          mutation.contains("record") && mutation["record"].is_object();
      const std::string id =
          upsert ? text_or(mutation["record"], "id", "") : text_or(mutation, "id", "");
      if (!touched.contains(id))
        continue;
      if (upsert)
        state.tables.put(table, mutation["record"]);
      else
        state.tables.remove(table, id);
    }
  }
}

} // namespace

// The compact text is made once, when the mutation is accepted, and then shared by pointer with
// every state-file write and with the handed list.
PendingMutation PendingMutation::of(Json value) {
  auto text = std::make_shared<const std::string>(to_json_text(value));
  return PendingMutation{std::move(value), std::move(text)};
}

// Clamped to 0 when since is not before now; saturates instead of wrapping, e.g. now at the int64
// maximum and since = -1 gives the maximum. Plain case: now = 1000, since = 400 gives 600.
std::int64_t elapsed_ms(std::int64_t now, std::int64_t since) {
  if (since >= now)
    return 0;
  std::int64_t elapsed = 0;
  if (__builtin_sub_overflow(now, since, &elapsed))
    return std::numeric_limits<std::int64_t>::max();
  return elapsed;
}

// Linear scan; entries that are not objects or whose id is not a string are skipped, and the first
// match is returned.
std::optional<std::size_t> record_index(const Json &records, std::string_view id) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Json &record = records[i];
    if (!record.is_object())
      continue;
    auto found = record.find("id");
    if (found != record.end() && found->is_string() && found->get_ref<const std::string &>() == id)
      return i;
  }
  return std::nullopt;
}

// Builds a new array of the kept records moved out of the old one; every record with the id goes,
// not only the first.
void remove_records(Json &records, std::string_view id) {
  Json kept = Json::array();
  for (Json &record : records) {
    if (text_field(record, "id") != id)
      kept.push_back(std::move(record));
  }
  records = std::move(kept);
}

// Scans read-only first, so for_change is reached only when at least one tombstone matches.
void remove_tombstones(CachedJson &tombstones, std::string_view table, std::string_view id) {
  auto matches = [&](const Json &tombstone) {
    return text_field(tombstone, "table") == table && text_field(tombstone, "id") == id;
  };
  const Json &current = tombstones.value();
  if (std::none_of(current.begin(), current.end(), matches))
    return;
  Json kept = Json::array();
  for (Json &tombstone : tombstones.for_change()) {
    if (!matches(tombstone))
      kept.push_back(std::move(tombstone));
  }
  tombstones.for_change() = std::move(kept);
}

// The app fields are read before the object check; even a non-object snapshot bumps the revision.
void publish_snapshot(WifiRuntime &state, Json snapshot) {
  if (auto name = text_field(snapshot, "app_nom"))
    state.app_name = *name;
  if (auto version = text_field(snapshot, "app_version"))
    state.app_version = *version;
  if (auto package = text_field(snapshot, "identifiant_paquet"))
    state.package_id = *package;
  if (!snapshot.is_object()) {
    ++state.revision;
    return;
  }
  if (auto structure = snapshot.find("structure");
      structure != snapshot.end() && structure->is_object())
    state.structure = std::move(*structure);
  // While account changes made here wait to be taken (accounts_changed), published accounts are
  // ignored so those edits are not overwritten; after a replacement, sessions of missing or
  // inactive accounts are revoked.
  if (auto accounts = snapshot.find("comptes");
      accounts != snapshot.end() && accounts->is_array() && !state.accounts_changed) {
    state.accounts = array_items(std::move(*accounts));
    for (Json &session : state.sessions) {
      if (!names_active_account(state, session))
        session["revoquee"] = true;
    }
  }
  if (auto invitations = snapshot.find("invitations");
      invitations != snapshot.end() && invitations->is_array() && !state.invitations_changed)
    state.invitations = array_items(std::move(*invitations));
  // Full tables, then changed tables, then changed records are applied in this order, so the
  // narrower updates land on top of the full ones.
  if (auto tables = snapshot.find("tables"); tables != snapshot.end() && tables->is_object()) {
    Json laid = std::move(*tables);
    lay_pending_over(state.pending, laid);
    state.tables.replace(std::move(laid));
  }
  if (auto changed = snapshot.find("tables_modifiees");
      changed != snapshot.end() && changed->is_object())
    replace_changed_tables(state, *changed);
  if (auto changed = snapshot.find("enregistrements_modifies");
      changed != snapshot.end() && changed->is_object())
    replace_changed_records(state, *changed);
  if (auto tombstones = snapshot.find("tombstones");
      tombstones != snapshot.end() && tombstones->is_array())
    state.tombstones.for_change() = std::move(*tombstones);
  ++state.revision;
  // A publication follows the main device's writing of what it took: those leave the state file.
  if (!state.handed.empty()) {
    state.handed.clear();
    (void)save_state_file(state);
  }
}

// No state root means no state file: loads and saves do nothing.
std::optional<std::filesystem::path> state_file_path(const WifiRuntime &state) {
  if (!state.state_root)
    return std::nullopt;
  return *state.state_root / "TALVIK" /
         platform::path_from_utf8(safe_file_name(state.package_id, default_package)) /
         state_file_name;
}

void load_state_file(WifiRuntime &state, std::int64_t now) {
  auto file = state_file_path(state);
  if (!file)
    return;
  // Stale temporaries are cleared only on the first load of the run.
  const bool first = !state.loaded_once;
  state.loaded_once = true;
  if (first)
    platform::remove_stale_temporaries(*file);
  std::error_code error;
  // A missing, unreadable, unparsable or non-object file leaves the in-memory state as it was.
  if (!std::filesystem::is_regular_file(*file, error))
    return;
  std::optional<std::string> bytes = read_whole_file(*file);
  if (!bytes)
    return;
  Result<Json> parsed = parse_json(*bytes);
  if (!parsed || !parsed.value().is_object())
    return;
  const Json &saved = parsed.value();

  // Sessions are replaced only when the file holds an array; revoked ones and ones with no expiry
  // or a past expiry are dropped.
  if (auto sessions = saved.find("sessions"); sessions != saved.end() && sessions->is_array()) {
    state.sessions.clear();
    for (const Json &session : *sessions) {
      auto expires = whole_field(session, "expire_le_ms");
      if (!true_field(session, "revoquee") && expires && *expires > now)
        state.sessions.push_back(session);
    }
  }
  if (auto applied = saved.find("applied_op_uuids");
      applied != saved.end() && applied->is_array()) {
    state.applied_operations.clear();
    for (const Json &operation : *applied) {
      if (operation.is_string())
        state.applied_operations.add(operation.get<std::string>());
    }
  }
  // The revision never moves backward: the larger of memory and file wins, and a non-positive
  // saved value is ignored.
  if (auto revision = whole_field(saved, "revision"); revision && *revision > 0)
    state.revision = std::max(state.revision, static_cast<std::uint64_t>(*revision));
  // Later loads in the same run find the mutations already in memory, where they still are.
  if (first)
    restore_pending(state, saved_pending(saved));
}

SaveTicket save_state_file(WifiRuntime &state) {
  // Without a path there is nothing to wait on, so nullopt is given and waiting on it succeeds at
  // once.
  if (!state_file_path(state))
    return std::nullopt;
  return state.state_writer.save([&state]() -> std::optional<StateFileWriter::Content> {
    auto file = state_file_path(state);
    if (!file)
      return std::nullopt;
    // A copy of the small fields and of the pointers to the mutations' texts: the text itself is
    // made by the writer, off the lock.
    Json fields = Json::object();
    fields["sessions"] = state.sessions;
    fields["applied_op_uuids"] = state.applied_operations.list();
    fields["revision"] = state.revision;
    // Handed texts come first: they were accepted before anything still pending, so the file keeps
    // acceptance order.
    std::vector<std::shared_ptr<const std::string>> mutations = state.handed;
    mutations.reserve(mutations.size() + state.pending.size());
    for (const PendingMutation &mutation : state.pending)
      mutations.push_back(mutation.text);
    return StateFileWriter::Content{*file,
                                    [fields = std::move(fields), mutations = std::move(mutations)] {
                                      return state_file_text(fields, mutations);
                                    }};
  });
}

// No ticket means nothing was saved, so there is nothing to wait for.
Status wait_for_state_file(WifiRuntime &state, SaveTicket ticket) {
  if (!ticket)
    return success();
  return state.state_writer.wait(*ticket);
}

void flush_state_file(WifiRuntime &state) { state.state_writer.flush(); }

// Active needs all four: not revoked, an expiry later than now, a recorded last activity, and no
// more than session_idle_ms elapsed since it.
bool session_is_active(const Json &session, std::int64_t now) {
  if (true_field(session, "revoquee"))
    return false;
  auto expires = whole_field(session, "expire_le_ms");
  if (!expires || *expires <= now)
    return false;
  auto last = whole_field(session, "derniere_activite_ms");
  if (!last)
    return false;
  return elapsed_ms(now, *last) <= limits::session_idle_ms;
}

Json active_sessions(const WifiRuntime &state, std::int64_t now) {
  Json active = Json::array();
  for (const Json &session : state.sessions) {
    if (session_is_active(session, now))
      active.push_back(session);
  }
  return active;
}

Json take_mutations(WifiRuntime &state, std::int64_t now) {
  Json answer = Json::object();
  Json mutations = Json::array();
  // Values go to the answer and texts to handed, so the state file keeps the mutations until the
  // next publication shows they were written; this call does not save.
  for (PendingMutation &mutation : state.pending) {
    mutations.push_back(std::move(mutation.value));
    state.handed.push_back(std::move(mutation.text));
  }
  state.pending.clear();
  answer["mutations"] = std::move(mutations);
  // Null unless accounts changed here since the last take; the flag is reset, so each change is
  // sent once.
  answer["comptes_maj"] = nullptr;
  if (state.accounts_changed) {
    state.accounts_changed = false;
    answer["comptes_maj"] = state.accounts;
  }
  answer["invitations_maj"] = nullptr;
  if (state.invitations_changed) {
    state.invitations_changed = false;
    answer["invitations_maj"] = state.invitations;
  }
  answer["sessions"] = active_sessions(state, now);
  answer["revision"] = state.revision;
  return answer;
}

// Every session whose token matches is revoked; an empty token matches nothing but the state is
// still saved.
SaveTicket revoke_session(WifiRuntime &state, std::string_view token) {
  if (!token.empty()) {
    for (Json &session : state.sessions) {
      auto stored = text_field(session, "token");
      if (stored && same_secret(*stored, token))
        session["revoquee"] = true;
    }
  }
  return save_state_file(state);
}

Json status_object(const WifiRuntime &state, bool running, std::int64_t now) {
  Json status = Json::object();
  status["actif"] = running;
  status["ip"] = state.ip;
  status["port"] = state.port;
  // url_base is empty while the server is not running.
  status["url_base"] = running ? "http://" + state.ip + ":" + std::to_string(state.port) : "";
  status["sessions"] = active_sessions(state, now);
  status["revision"] = state.revision;
  return status;
}

// lowered must already be lower-cased; the pointer refers into state.accounts and becomes invalid
// when a publication replaces the accounts.
const Json *account_by_identifier(const WifiRuntime &state, std::string_view lowered) {
  for (const Json &account : state.accounts) {
    auto identifier = text_field(account, "identifiant");
    if (identifier && unicode_lower(*identifier) == lowered)
      return &account;
  }
  return nullptr;
}

// Strips the salt and hash fields; a non-object account is returned as copied.
Json public_account(const Json &account) {
  Json copy = account;
  if (copy.is_object()) {
    copy.erase("sel_hex");
    copy.erase("pin_hash_hex");
    copy.erase("mot_de_passe_hash_hex");
  }
  return copy;
}

} // namespace garolan::wifi

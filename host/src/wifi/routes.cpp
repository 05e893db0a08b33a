// API routes as straight lines of checks, in the order the collaborators' clients rely on: the
// first failing check answers and leaves the state as it was.
#include "wifi/routes.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

#include "base/text.hpp"
#include "wifi/iso_time.hpp"

namespace garolan::wifi {
namespace {

using Handler = ApiAnswer (*)(WifiRuntime &, const Request &, std::int64_t);

// Serialises the body as compact JSON; these answers have no shared tail.
ApiAnswer answer(int status, const Json &body) { return ApiAnswer{status, to_json_text(body)}; }

// Every refusal has the same shape, {"ok":false,"erreur":message}, with the status chosen by the
// caller.
ApiAnswer refuse(int status, std::string_view message) {
  Json body = Json::object();
  body["ok"] = false;
  body["erreur"] = message;
  return answer(status, body);
}

// A body that is not a JSON object reads as an empty one.
Json body_object(const Request &request) {
  // A parse error or a non-object gives an empty object, so every text_or on it returns its
  // fallback and the later checks refuse cleanly.
  Result<Json> parsed = parse_json(request.body);
  if (!parsed || !parsed.value().is_object())
    return Json::object();
  return std::move(parsed).value();
}

// Trims, then lowercases, so " Alice " and "alice" name the same account, both for lookups and for
// failure counting.
std::string lowered_identifier(std::string_view text) {
  return unicode_lower(trim_unicode_spaces(text));
}

// An account whose password hash is absent or empty counts as having no password, and login then
// skips the password check.
bool has_password(const Json &account) {
  auto hash = text_field(account, "mot_de_passe_hash_hex");
  return hash && !hash->empty();
}

// The first "identifiant" parameter of a query, percent-decoded.
std::string query_identifier(std::string_view query) {
  // Walks the query part by part at each '&'. For example, "x=1&identifiant=Bob%20A" gives "Bob
  // A". A bare "identifiant" without '=' gives an empty string, and names are compared raw,
  // without decoding.
  while (true) {
    std::size_t amp = query.find('&');
    std::string_view part = query.substr(0, amp);
    std::size_t equals = part.find('=');
    if (part.substr(0, equals) == "identifiant")
      return equals == std::string_view::npos ? std::string()
                                              : percent_decode(part.substr(equals + 1));
    if (amp == std::string_view::npos)
      return {};
    query.remove_prefix(amp + 1);
  }
}

// Needs no session; it tells a phone which device it reached and the current revision.
ApiAnswer info(WifiRuntime &state, const Request &, std::int64_t) {
  Json body = Json::object();
  body["ok"] = true;
  body["mode_principal"] = true;
  body["app_nom"] = state.app_name;
  body["app_version"] = state.app_version;
  body["structure_nom"] = text_or(state.structure, "nomOrganisme", "Mon Entreprise");
  body["revision"] = state.revision;
  return answer(200, body);
}

// Gives the salt and the access flags a phone needs to hash its PIN before logging in. A 404 or
// 403 here is not counted as a failed attempt.
ApiAnswer salt(WifiRuntime &state, const Request &request, std::int64_t) {
  const Json *account =
      account_by_identifier(state, lowered_identifier(query_identifier(request.query)));
  if (account == nullptr)
    return refuse(404, "Identifiant collaborateur introuvable sur l'appareil maître.");
  if (!true_field(*account, "actif"))
    return refuse(403, "Ce compte a été révoqué par le Propriétaire.");
  Json body = Json::object();
  body["ok"] = true;
  body["sel_hex"] = text_or(*account, "sel_hex", "");
  body["a_mot_de_passe"] = has_password(*account);
  body["premier_acces"] = true_field(*account, "premier_acces");
  return answer(200, body);
}

// Keys of the failed-attempt counts: the client's address, and the account a login names.
std::string address_key(const Request &request) { return "adresse " + request.peer; }
// The "adresse " and "compte " prefixes keep client addresses and account names apart in the
// single failure map.
std::string account_key(std::string_view identifier) { return "compte " + std::string(identifier); }

// The refusal of a client or account that failed too often within the window; nothing when it may
// try.
std::optional<ApiAnswer> too_many_failures(const WifiRuntime &state,
                                           std::initializer_list<std::string> keys,
                                           std::int64_t now) {
  // Takes the longest wait over all keys, so either a busy address or a busy account is enough to
  // refuse.
  std::int64_t wait_ms = 0;
  for (const std::string &key : keys)
    wait_ms = std::max(wait_ms, state.failed_attempts.refused_for_ms(key, now));
  if (wait_ms <= 0)
    return std::nullopt;
  // Rounds up to whole seconds: 1500 ms gives "2 secondes", and 1000 ms gives "1 seconde".
  const std::int64_t seconds = (wait_ms + 999) / 1000;
  return refuse(429, "Trop de tentatives échouées. Réessayez dans " + std::to_string(seconds) +
                         (seconds > 1 ? " secondes." : " seconde."));
}

// A refused join or login counts against the client's address and the keys given.
ApiAnswer counted(WifiRuntime &state, ApiAnswer answer, std::initializer_list<std::string> keys,
                  std::int64_t now) {
  // Any non-200 status records one failure per key. A success records nothing, and it does not
  // clear earlier failures either.
  if (answer.status != 200) {
    for (const std::string &key : keys)
      state.failed_attempts.record(key, now);
  }
  return answer;
}

// Declared here so that `join` can wrap it.
ApiAnswer join_checked(WifiRuntime &state, const Request &request, std::int64_t now);

// The failure check comes first, so a client that is being refused never reaches the invitation
// lookup.
ApiAnswer join(WifiRuntime &state, const Request &request, std::int64_t now) {
  const std::string address = address_key(request);
  if (auto refused = too_many_failures(state, {address}, now))
    return *refused;
  return counted(state, join_checked(state, request, now), {address}, now);
}

ApiAnswer join_checked(WifiRuntime &state, const Request &request, std::int64_t now) {
  // The code is trimmed and then compared exactly against each invitation's code; invitations
  // without a text code never match a non-empty code.
  const std::string code(trim_unicode_spaces(text_or(body_object(request), "code", "")));
  auto invitation = std::ranges::find_if(state.invitations, [&](const Json &candidate) {
    return text_field(candidate, "code") == code;
  });
  if (invitation == state.invitations.end())
    return refuse(404, "Code d'invitation introuvable sur l'appareil maître.");
  const std::string status = text_or(*invitation, "statut", "");
  if (status == "consommee")
    return refuse(400, "Cette invitation a déjà été utilisée.");
  if (status == "annulee")
    return refuse(400, "Cette invitation a été annulée.");
  // A missing or zero expiry means the invitation never expires. An expired one is marked
  // "expiree" before being refused, so the refusal changes the invitations.
  auto expires = whole_field(*invitation, "expire_le_ms");
  if (expires && *expires != 0 && *expires < now) {
    (*invitation)["statut"] = "expiree";
    state.invitations_changed = true;
    return refuse(400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au "
                       "propriétaire.");
  }
  const auto collaborator_id = text_field(*invitation, "collaborateur_id");
  const auto invited = text_field(*invitation, "identifiant");
  // A candidate matches by collaborator id, or by identifier without regard to case; the first
  // account that matches either wins.
  auto account = std::ranges::find_if(state.accounts, [&](const Json &candidate) {
    if (collaborator_id && text_field(candidate, "id") == collaborator_id)
      return true;
    auto identifier = text_field(candidate, "identifiant");
    return invited && identifier && unicode_lower(*identifier) == unicode_lower(*invited);
  });
  if (account == state.accounts.end())
    return refuse(404, "Compte collaborateur associé introuvable.");
  if (!true_field(*account, "actif"))
    return refuse(403, "Ce compte collaborateur a été révoqué.");

  (*invitation)["statut"] = "reservee";
  // Joining only reserves the invitation; a login that carries the same code is what marks it
  // "consommee".
  state.invitations_changed = true;
  Json body = Json::object();
  body["ok"] = true;
  body["identifiant"] = text_or(*account, "identifiant", "");
  body["nom_complet"] = text_or(*account, "nom_complet", "");
  body["role"] = text_or(*account, "role", "operateur");
  body["premier_acces"] = true_field(*account, "premier_acces");
  body["a_mot_de_passe"] = has_password(*account);
  body["sel_hex"] = text_or(*account, "sel_hex", "");
  return answer(200, body);
}

// An empty given value never matches, so an account with an empty stored hash cannot be opened by
// sending nothing.
bool hash_matches(const Json &account, std::string_view key, std::string_view given) {
  return !given.empty() && same_secret(text_or(account, key, ""), given);
}

// Returned with status 400, which `login` does not count as a failed attempt.
constexpr std::string_view first_access_incomplete =
    "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et "
    "votre nouveau PIN à 6 chiffres.";

ApiAnswer login_checked(WifiRuntime &state, const Json &body, const std::string &identifier,
                        std::int64_t now);

// The account key uses the lowered identifier, so differences in case or spacing cannot spread
// guesses over several counters.
ApiAnswer login(WifiRuntime &state, const Request &request, std::int64_t now) {
  const Json body = body_object(request);
  const std::string identifier = lowered_identifier(text_or(body, "identifiant", ""));
  const std::string address = address_key(request);
  const std::string account = account_key(identifier);
  if (auto refused = too_many_failures(state, {address, account}, now))
    return *refused;
  ApiAnswer answer = login_checked(state, body, identifier, now);
  // Missing first-access values come from a phone that knew the PIN, and a token the server could
  // not make is its own failure: neither is a guess.
  if (answer.status == 400 || answer.status == 500)
    return answer;
  return counted(state, std::move(answer), {address, account}, now);
}

// Checks run in order: the account exists, it is active, the PIN matches, the password matches if
// one is set, and first access carries its new values. Only after all of them pass does anything
// change.
ApiAnswer login_checked(WifiRuntime &state, const Json &body, const std::string &identifier,
                        std::int64_t now) {
  const std::string code(trim_unicode_spaces(text_or(body, "code_invite", "")));
  auto label = text_field(body, "device_label");
  // A label is cut to the first 80 characters; without one the session gets a generic name.
  const std::string device = label ? first_characters(*label, limits::device_label_characters)
                                   : std::string("Appareil collaborateur");

  const Json *found = account_by_identifier(state, identifier);
  if (found == nullptr)
    return refuse(401, "Identifiant introuvable sur l'appareil maître.");
  // Turns the const pointer back into a mutable account through its position in `accounts`, so the
  // first-access values can be written into it.
  Json &account = state.accounts[static_cast<std::size_t>(found - state.accounts.data())];
  if (!true_field(account, "actif"))
    return refuse(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  if (!hash_matches(account, "pin_hash_hex", text_or(body, "pin_hash_hex", "")))
    return refuse(401, "Code PIN incorrect.");
  if (has_password(account) &&
      !hash_matches(account, "mot_de_passe_hash_hex", text_or(body, "mot_de_passe_hash_hex", "")))
    return refuse(401, "Mot de passe incorrect.");

  const bool first_access = true_field(account, "premier_acces");
  const std::string salt = text_or(body, "nouveau_sel_hex", "");
  const std::string pin = text_or(body, "nouveau_pin_hash_hex", "");
  const std::string password = text_or(body, "nouveau_mdp_hash_hex", "");
  // On first access all three new values are required; otherwise they are read but never stored.
  if (first_access && (salt.empty() || pin.empty() || password.empty()))
    return refuse(400, first_access_incomplete);
  // Made before anything changes: without a token the login leaves no trace.
  Result<std::string> token = state.tokens.make(now);
  // A failed token leaves accounts, invitations and sessions untouched, and `login` does not count
  // the 500.
  if (!token)
    return refuse(500, "Connexion impossible : l'appareil maître n'a pas pu créer de jeton de "
                       "session sûr. Réessayez ; si cela persiste, redémarrez le partage Wi-Fi.");

  if (first_access) {
    account["sel_hex"] = salt;
    account["pin_hash_hex"] = pin;
    account["mot_de_passe_hash_hex"] = password;
    account["premier_acces"] = false;
    state.accounts_changed = true;
  }
  // Every invitation with this code is marked consumed, whatever its earlier status; an empty code
  // consumes nothing.
  if (!code.empty()) {
    bool consumed = false;
    for (Json &invitation : state.invitations) {
      if (text_field(invitation, "code") != code)
        continue;
      invitation["statut"] = "consommee";
      consumed = true;
    }
    if (consumed)
      state.invitations_changed = true;
  }

  // The session expires a fixed 24 hours after login: now = 1,000 gives an expiry of 86,401,000.
  // Idle expiry is checked separately from the last activity.
  Json session = Json::object();
  session["token"] = token.value();
  session["compte_id"] = text_or(account, "id", "");
  session["identifiant"] = text_or(account, "identifiant", "");
  session["nom_complet"] = text_or(account, "nom_complet", "");
  session["role"] = text_or(account, "role", "operateur");
  session["device_label"] = device;
  session["cree_le_ms"] = now;
  session["derniere_activite_ms"] = now;
  session["expire_le_ms"] = now + limits::session_lifetime_ms;
  session["revoquee"] = false;
  state.sessions.push_back(session);

  Json answer_body = Json::object();
  answer_body["ok"] = true;
  // Reads the token back from the session just stored, so the answer and the stored session hold
  // the same value.
  answer_body["token"] = session["token"];
  answer_body["compte"] = public_account(account);
  answer_body["structure"] = state.structure;
  answer_body["revision"] = state.revision;
  ApiAnswer answered = answer(200, answer_body);
  // The changes are already made in memory; `durable` only reports whether the state file was
  // written.
  answered.durable = save_state_file(state);
  return answered;
}

// The session check refreshes the session's last activity even though the snapshot itself changes
// no data.
ApiAnswer snapshot(WifiRuntime &state, const Request &request, std::int64_t now) {
  auto checked = check_session(state, request.bearer_token, now);
  if (auto *refusal = std::get_if<std::string>(&checked))
    return refuse(401, *refusal);
  const Json &account = std::get<CheckedSession>(checked).account;
  // The tables and tombstones go out as their cached texts, shared and not copied.
  std::string head = "{\"ok\":true,\"revision\":" + std::to_string(state.revision);
  // The JSON is assembled from fragments, so the cached texts of tables and tombstones must each
  // be complete JSON values.
  head += ",\"structure\":" + to_json_text(state.structure);
  head += ",\"compte\":" + to_json_text(public_account(account));
  head += ",\"tables\":";
  // These two fixed texts are built once and shared by every snapshot answer.
  static const auto tombstones_key = std::make_shared<const std::string>(",\"tombstones\":");
  static const auto close = std::make_shared<const std::string>("}");
  return ApiAnswer{
      200, std::move(head), {state.tables.text(), tombstones_key, state.tombstones.text(), close}};
}

// What the main device takes: the operation, its target and the collaborator who sent it.
Json pending_mutation(const std::string &operation, std::string_view type, const std::string &table,
                      std::string_view key, const Json &value, const std::string &user) {
  // `key` is "id" for a delete and "record" for an upsert, the only two callers.
  Json pending = Json::object();
  pending["op_uuid"] = operation;
  pending["type"] = type;
  pending["table"] = table;
  pending[std::string(key)] = value;
  pending["utilisateur"] = user;
  return pending;
}

// Every accepted mutation queues the pending entry, raises the revision by exactly one, and
// reports the new revision in its answer.
ApiAnswer accepted(WifiRuntime &state, Json pending, Json body) {
  state.pending.push_back(PendingMutation::of(std::move(pending)));
  ++state.revision;
  body["revision"] = state.revision;
  ApiAnswer answered = answer(200, body);
  answered.durable = save_state_file(state);
  return answered;
}

// Only managers and owners reach this, because operators and readers were refused in `mutate`.
ApiAnswer remove(WifiRuntime &state, const Json &mutation, const std::string &table,
                 const std::string &operation, const std::string &user, std::int64_t now) {
  const std::string id = text_or(mutation, "id", "");
  if (id.empty())
    return refuse(400, "Identifiant à supprimer manquant.");
  // Any earlier tombstone of this id is cleared before the new one is pushed, so a repeated delete
  // does not pile up tombstones for one record.
  state.tables.remove(table, id);
  remove_tombstones(state.tombstones, table, id);
  Json tombstone = Json::object();
  tombstone["table"] = table;
  tombstone["id"] = id;
  tombstone["deleted_at"] = iso_time(now);
  tombstone["deleted_by"] = user;
  state.tombstones.for_change().push_back(std::move(tombstone));
  // The applied-operations list is cut only after upserts, to the kept limit.
  state.applied_operations.add(operation);

  Json body = Json::object();
  body["ok"] = true;
  return accepted(state, pending_mutation(operation, "delete", table, "id", id, user),
                  std::move(body));
}

// `base_version`: absent, not a whole number or negative means none (the collaborator edited a
// copy without a version); a whole number above the limit is refused, whatever its size.
struct BaseVersion {
  // No value means the mutation is not checked for conflicts.
  std::optional<std::int64_t> value;
  bool out_of_range = false;
};
// For example, 7 gives 7, -3 gives none, 2.5 or "7" gives none, and 2^53 + 1 is out of range.
BaseVersion read_base_version(const Json &mutation) {
  auto found = mutation.find("base_version");
  if (found == mutation.end())
    return {};
  if (found->is_number_unsigned()) {
    const std::uint64_t value = found->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(limits::max_record_version))
      return {std::nullopt, true};
    return {static_cast<std::int64_t>(value)};
  }
  if (found->is_number_integer()) {
    const std::int64_t value = found->get<std::int64_t>();
    if (value < 0)
      return {};
    if (value > limits::max_record_version)
      return {std::nullopt, true};
    return {value};
  }
  return {};
}

// With a stored version of 4: a base of 3 without force gives 409; a base of 4 gives 5; a base of
// 9 gives 10; force with a base of 2 gives 5; a new record gives 1.
ApiAnswer upsert(WifiRuntime &state, const Json &mutation, const std::string &table,
                 const std::string &operation, const std::string &user, std::int64_t now) {
  auto sent = mutation.find("record");
  if (sent == mutation.end() || !sent->is_object())
    return refuse(400, "Enregistrement manquant.");
  const std::string id = text_or(*sent, "id", "");
  if (id.empty())
    return refuse(400, "Identifiant d'enregistrement manquant.");
  const BaseVersion base_version = read_base_version(mutation);
  if (base_version.out_of_range)
    return refuse(400, "Version de base invalide : un nombre entier de 0 à " +
                           std::to_string(limits::max_record_version) + " est attendu.");
  const bool has_base = base_version.value.has_value();
  const std::int64_t base = base_version.value.value_or(0);
  const bool force = true_field(mutation, "force");

  const Json *existing = state.tables.record(table, id);
  std::int64_t version = 1;
  std::string created = iso_time(now);
  if (existing != nullptr) {
    const Json &stored = *existing;
    auto stored_version = whole_field(stored, "version_enregistrement");
    // A stored version that is missing, not a whole number, or negative counts as 1.
    const std::int64_t current = stored_version && *stored_version >= 0 ? *stored_version : 1;
    if (has_base && !force && base < current) {
      Json body = Json::object();
      body["ok"] = false;
      body["conflit"] = true;
      body["erreur"] = "Conflit de version : cette fiche a été modifiée ailleurs.";
      body["current"] = stored;
      body["revision"] = state.revision;
      return answer(409, body);
    }
    // Both are at most 2^53 here or refused, so the addition cannot overflow.
    const std::int64_t from = has_base && base > current ? base : current;
    // A stored version of exactly 2^53 is refused here, so a written version never goes above
    // 2^53.
    if (from >= limits::max_record_version)
      return refuse(400, "Version de l'enregistrement trop grande sur l'appareil maître : "
                         "modification refusée.");
    version = from + 1;
    // The creation time of an existing record is kept; only a new record takes the current time.
    created = text_or(stored, "cree_le", created);
  }

  // Fields the collaborator sent under these names are overwritten by the server's values.
  Json record = *sent;
  record["version_enregistrement"] = version;
  record["op_uuid"] = operation;
  record["cree_le"] = created;
  record["modifie_le"] = iso_time(now);
  record["est_formation"] = false;
  state.tables.put(table, record);

  remove_tombstones(state.tombstones, table, id);
  state.applied_operations.add(operation);
  // The operation is added before the cut, so the newest id always survives and the oldest ones go
  // first.
  state.applied_operations.cut_to(limits::applied_operations_kept);

  Json pending = pending_mutation(operation, "upsert", table, "record", record, user);
  Json body = Json::object();
  body["ok"] = true;
  body["record"] = std::move(record);
  return accepted(state, std::move(pending), std::move(body));
}

// Checks run in order: session, role, parameters, replay, type, table shape. A replayed op_uuid is
// therefore answered before its type is checked.
ApiAnswer mutate(WifiRuntime &state, const Request &request, std::int64_t now) {
  auto checked = check_session(state, request.bearer_token, now);
  if (auto *refusal = std::get_if<std::string>(&checked))
    return refuse(401, *refusal);
  const Json &session = state.sessions[std::get<CheckedSession>(checked).index];
  // A session without a role counts as a reader, which cannot mutate.
  const std::string role = text_or(session, "role", "lecteur");
  const std::string user = text_or(session, "identifiant", "collab");

  const Json mutation = body_object(request);
  const std::string type = text_or(mutation, "type", "");
  const std::string table = text_or(mutation, "table", "");
  const std::string operation = text_or(mutation, "op_uuid", "");
  if (role == "lecteur")
    return refuse(403, "Rôle Lecteur : accès strictement en lecture seule.");
  if (type == "delete" && role == "operateur")
    return refuse(403, "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
  if (table.empty() || operation.empty())
    return refuse(400, "Paramètres de mutation incomplets (table/op_uuid).");
  // A known op_uuid answers success without applying anything again, whatever the body now holds.
  if (state.applied_operations.contains(operation)) {
    Json body = Json::object();
    body["ok"] = true;
    body["idempotent"] = true;
    body["revision"] = state.revision;
    // A replay after an answer that never came: confirm only what the disk holds (a write that
    // failed is tried again here).
    ApiAnswer answered = answer(200, body);
    answered.durable = save_state_file(state);
    return answered;
  }
  if (type != "upsert" && type != "delete")
    return refuse(400, "Type de mutation inconnu.");
  // Tables published by the main device are always arrays; anything else is refused untouched.
  if (const Json *records = state.tables.find(table); records != nullptr && !records->is_array())
    return refuse(400, "Table invalide sur l'appareil maître : elle ne contient pas une liste "
                       "d'enregistrements.");
  if (type == "delete")
    return remove(state, mutation, table, operation, user, now);
  return upsert(state, mutation, table, operation, user, now);
}

ApiAnswer logout(WifiRuntime &state, const Request &request, std::int64_t) {
  // Every session whose token matches is revoked. The answer is 200 even without a token or a
  // match, so it does not show whether the token existed.
  if (!request.bearer_token.empty()) {
    for (Json &session : state.sessions) {
      auto token = text_field(session, "token");
      if (token && !token->empty() && same_secret(*token, request.bearer_token))
        session["revoquee"] = true;
    }
  }
  Json body = Json::object();
  body["ok"] = true;
  ApiAnswer answered = answer(200, body);
  answered.durable = save_state_file(state);
  return answered;
}

struct Route {
  std::string_view method;
  std::string_view path;
  Handler handler;
};

// Routes match on the exact upper-cased method and the decoded path; the query plays no part.
constexpr std::array<Route, 7> routes = {{
    {"GET", "/api/wifi/info", info},
    {"GET", "/api/wifi/salt", salt},
    {"POST", "/api/wifi/login", login},
    {"POST", "/api/wifi/rejoindre", join},
    {"GET", "/api/wifi/snapshot", snapshot},
    {"POST", "/api/wifi/mutate", mutate},
    {"POST", "/api/wifi/logout", logout},
}};

// A linear scan over the seven routes; the first exact match wins.
const Route *find_route(const Request &request) {
  for (const Route &route : routes) {
    if (route.method == request.method && route.path == request.path)
      return &route;
  }
  return nullptr;
}

} // namespace

// Applies the same matching as `answer_api`, so the two always agree on which requests are API
// routes.
bool is_api_route(const Request &request) { return find_route(request) != nullptr; }

// Copies the inline JSON and then every tail part into one string, for callers that need the whole
// text at once.
std::string ApiAnswer::whole() const {
  std::string text = json;
  for (const auto &part : tail)
    text += *part;
  return text;
}

// An unknown method and path pair gives a JSON 404 in the refusal shape.
ApiAnswer answer_api(WifiRuntime &state, const Request &request, std::int64_t now) {
  const Route *route = find_route(request);
  if (route == nullptr)
    return refuse(404, "Not Found");
  return route->handler(state, request, now);
}

// The order of checks matters. Expiry and idle time mark the session revoked, so later requests
// get the revoked message. A missing account refuses without revoking, and only a request that
// passes every check refreshes the last activity.
std::variant<CheckedSession, std::string> check_session(WifiRuntime &state, std::string_view token,
                                                        std::int64_t now) {
  if (token.empty())
    return std::string("Jeton de session manquant.");
  auto session = std::ranges::find_if(state.sessions, [&](const Json &candidate) {
    auto stored = text_field(candidate, "token");
    return stored && same_secret(*stored, token);
  });
  if (session == state.sessions.end())
    return std::string("Session inconnue ou expirée.");
  if (true_field(*session, "revoquee"))
    return std::string("Session révoquée par le Propriétaire.");
  // A session without a whole expiry value counts as expired.
  auto expires = whole_field(*session, "expire_le_ms");
  if (!expires || *expires < now) {
    (*session)["revoquee"] = true;
    return std::string("Session expirée (durée maximale de 24 heures atteinte).");
  }
  auto last = whole_field(*session, "derniere_activite_ms");
  // Without a recorded activity time, `now` itself is taken as the idle time, so such a session
  // passes only while `now` is at most 300,000.
  const std::int64_t idle = last ? elapsed_ms(now, *last) : now;
  if (idle > limits::session_idle_ms) {
    (*session)["revoquee"] = true;
    return std::string("Session expirée après 5 minutes d'inactivité.");
  }
  const std::string account_id = text_or(*session, "compte_id", "");
  auto account = std::ranges::find_if(state.accounts, [&](const Json &candidate) {
    return text_field(candidate, "id") == account_id;
  });
  if (account == state.accounts.end())
    return std::string("Compte collaborateur introuvable.");
  if (!true_field(*account, "actif")) {
    (*session)["revoquee"] = true;
    return std::string("Ce compte a été révoqué par le Propriétaire.");
  }
  (*session)["derniere_activite_ms"] = now;
  // Returns the session's index rather than a reference, with the account it belongs to.
  return CheckedSession{static_cast<std::size_t>(session - state.sessions.begin()), *account};
}

} // namespace garolan::wifi

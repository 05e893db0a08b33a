// The API routes and the state behind them, called directly with a fixed clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>

#include "test_files.hpp"
#include "wifi/iso_time.hpp"
#include "wifi_support.hpp"

namespace garolan::wifi {
namespace {

using namespace testing;

// Each test starts from a runtime that has received garage_snapshot, with a clock fixed at
// start_ms. Tests move `now` forward by hand to cross the session, lifetime and attempt windows,
// and every request goes through `call` with that clock.
class Api : public ::testing::Test {
protected:
  // After this publication the reported revision is 2. Each accepted mutation or later publication
  // adds one, as the revision checks further down count.
  void SetUp() override { publish_snapshot(state, garage_snapshot()); }

  // An empty token sends no session; query is the raw text after "?", still percent-encoded.
  Answer get(const std::string &path, const std::string &token = "",
             const std::string &query = "") {
    return call(state, now, "GET", path, "", token, query);
  }
  Answer post(const std::string &path, const std::string &body, const std::string &token = "") {
    // POST with no query and no client address, so these calls share whatever attempt count the
    // default address gets.
    return call(state, now, "POST", path, body, token);
  }
  // Looks a record up by position in the live ordres_reparation table, not by id; the version
  // tests rely on or-1 being at index 0.
  const Json &order(std::size_t at = 0) { return (*state.tables.find("ordres_reparation"))[at]; }

  // Holds everything the routes read and write: accounts, sessions, tables, tombstones, pending
  // mutations, applied operations and the revision.
  WifiRuntime state;
  // Milliseconds since the epoch, passed to every call as the current time.
  std::int64_t now = start_ms;
};

// The salt lookup trims the identifier, decodes "%xx" and "+" as a space, lower-cases with full
// Unicode rules, and uses the first "identifiant" part of the query. An unknown or empty
// identifier gives 404 and a revoked account gives 403.
TEST_F(Api, InfoAndSalt) {
  Answer info = get("/api/wifi/info");
  EXPECT_EQ(info.status, 200);
  EXPECT_EQ(info.body["mode_principal"], true);
  EXPECT_EQ(info.body["app_nom"], product::name);
  EXPECT_EQ(info.body["app_version"], product::version);
  EXPECT_EQ(info.body["structure_nom"], "Garage du Centre");
  EXPECT_EQ(info.body["revision"], 2);

  struct Case {
    std::string query;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"identifiant=%20Ali%20", 200, ""},
      {"x=1&identifiant=+ali+&identifiant=zz", 200, ""}, // first matching part, "+" is a space
      {"identifiant=%C3%89LODIE", 200, ""},              // full Unicode lower-casing
      {"identifiant=bob", 404, "Identifiant collaborateur introuvable sur l'appareil maître."},
      {"", 404, "Identifiant collaborateur introuvable sur l'appareil maître."},
      {"identifiant=old", 403, "Ce compte a été révoqué par le Propriétaire."},
  };
  // The query goes in as the third argument, with no token.
  for (const Case &c : cases) {
    Answer salt = get("/api/wifi/salt", "", c.query);
    EXPECT_EQ(salt.status, c.status) << c.query;
    // Only refusals carry an "erreur" to compare; a 200 answer has its own fields, checked below
    // for one account.
    if (c.status != 200) {
      EXPECT_EQ(salt.body["erreur"], c.message) << c.query;
    }
  }
  // For an account that has a password, the salt answer says so and is not a first access, so the
  // phone knows to ask for both secrets.
  Answer gil = get("/api/wifi/salt", "", "identifiant=gil");
  EXPECT_EQ(gil.body, Json::parse(R"({"ok":true,"sel_hex":"02","a_mot_de_passe":true,
                                      "premier_acces":false})"));

  // A runtime with no snapshot still answers info, falling back to a default structure name.
  WifiRuntime fresh;
  EXPECT_EQ(call(fresh, now, "GET", "/api/wifi/info").body["structure_nom"], "Mon Entreprise");
}

// Login checks in order: the identifier must be known, then the account not revoked, then the PIN
// hash must match, then the password for accounts that have one. An unparsable body counts as an
// unknown identifier, and a PIN sent as a number fails like a wrong one.
TEST_F(Api, LoginChecksInOrderAndCreatesTheSession) {
  struct Case {
    std::string body;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"not json", 401, "Identifiant introuvable sur l'appareil maître."},
      {login_body("bob", pin_ali), 401, "Identifiant introuvable sur l'appareil maître."},
      {login_body("old", pin_ali), 403,
       "Ce compte collaborateur a été révoqué par le Propriétaire."},
      {login_body("ali", pin_gil), 401, "Code PIN incorrect."},
      {login_body("ali", ""), 401, "Code PIN incorrect."},
      {R"({"identifiant":"ali","pin_hash_hex":7})", 401, "Code PIN incorrect."},
      {login_body("gil", pin_gil), 401, "Mot de passe incorrect."},
      {login_body("gil", pin_gil, pin_gil), 401, "Mot de passe incorrect."},
  };
  // Every refusal here must leave state.sessions untouched.
  for (const Case &c : cases) {
    Answer refused = post("/api/wifi/login", c.body);
    EXPECT_EQ(refused.status, c.status) << c.body;
    EXPECT_EQ(refused.body["erreur"], c.message) << c.body;
  }
  EXPECT_TRUE(state.sessions.empty());

  // Spaces and case are dropped from the identifier, but the answer gives it as stored, "Ali".
  // This account has no password, so the PIN alone is enough.
  Answer ali = post("/api/wifi/login", login_body("  ALI ", pin_ali)); // no password needed
  ASSERT_EQ(ali.status, 200);
  EXPECT_EQ(ali.body["compte"]["identifiant"], "Ali");
  // The account sent back never carries its PIN hash or salt.
  EXPECT_FALSE(ali.body["compte"].contains("pin_hash_hex"));
  EXPECT_FALSE(ali.body["compte"].contains("sel_hex"));
  EXPECT_EQ(ali.body["structure"]["nomOrganisme"], "Garage du Centre");
  const std::string token = ali.body["token"];
  // 64 lowercase hex characters, which is 32 bytes written as hex.
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);

  // A device label of 100 characters is stored cut to 80. A login without a label gets "Appareil
  // collaborateur".
  Json label = {{"identifiant", "gil"},
                {"pin_hash_hex", pin_gil},
                {"mot_de_passe_hash_hex", pass_gil},
                {"device_label", std::string(100, 'x')}};
  ASSERT_EQ(post("/api/wifi/login", label.dump()).status, 200);
  ASSERT_EQ(state.sessions.size(), 2u);
  EXPECT_EQ(state.sessions[0]["device_label"], "Appareil collaborateur");
  EXPECT_EQ(state.sessions[1]["device_label"], std::string(80, 'x'));
  // The session starts with creation and last activity both at now and expiry one lifetime later:
  // 1797000000000 + 86400000 = 1797086400000.
  EXPECT_EQ(state.sessions[0], Json::parse(R"({"token":")" + token + R"(","compte_id":"c-ali",
      "identifiant":"Ali","nom_complet":"Ali Ouédraogo","role":"operateur",
      "device_label":"Appareil collaborateur","cree_le_ms":1797000000000,
      "derniere_activite_ms":1797000000000,"expire_le_ms":1797086400000,"revoquee":false})"));
  // Each login gets its own token, even at the same instant.
  EXPECT_NE(state.sessions[1]["token"], token);
}

// A first access with an invitation code needs a new salt, PIN hash and password hash. Without
// them it gets 400 and consumes nothing. With them the invitation is consumed, and the new secrets
// outlive a republished older snapshot until take_mutations hands them over, once.
TEST_F(Api, FirstAccessSetsNewSecretsAndSurvivesAnOlderSnapshot) {
  Json first = {{"identifiant", "élodie"},
                {"pin_hash_hex", pin_nina},
                {"mot_de_passe_hash_hex", pass_nina},
                {"code_invite", "111111"}};
  Answer missing = post("/api/wifi/login", first.dump());
  EXPECT_EQ(missing.status, 400);
  EXPECT_EQ(missing.body["erreur"],
            "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ "
            "caractères) et votre nouveau PIN à 6 chiffres.");
  // A refusal leaves the invitation active and does not mark invitations as changed.
  EXPECT_EQ(state.invitations[0]["statut"], "active") << "a refused login consumes nothing";
  EXPECT_FALSE(state.invitations_changed);

  first["nouveau_sel_hex"] = "99";
  first["nouveau_pin_hash_hex"] = std::string(64, '1');
  first["nouveau_mdp_hash_hex"] = std::string(64, '2');
  Answer ok = post("/api/wifi/login", first.dump());
  ASSERT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body["compte"]["premier_acces"], false);
  EXPECT_EQ(state.invitations[0]["statut"], "consommee");

  // The main device republishes before taking: its old copy of the account must not win.
  publish_snapshot(state, garage_snapshot());
  // The new PIN and password still open a session after the older copy of the account was
  // published again.
  EXPECT_NE(login(state, now, "élodie", std::string(64, '1'), std::string(64, '2')), "");

  // The changed account sits at index 3 of comptes_maj, the same position it has in state.accounts
  // in the test below.
  Json taken = take_mutations(state, now);
  ASSERT_TRUE(taken["comptes_maj"].is_array());
  const Json &nina = taken["comptes_maj"][3];
  EXPECT_EQ(nina["sel_hex"], "99");
  EXPECT_EQ(nina["pin_hash_hex"], std::string(64, '1'));
  EXPECT_EQ(nina["mot_de_passe_hash_hex"], std::string(64, '2'));
  EXPECT_EQ(nina["premier_acces"], false);
  EXPECT_EQ(taken["invitations_maj"][0]["statut"], "consommee");
  // A second take returns null for both lists: each change is handed over only once.
  Json again = take_mutations(state, now);
  EXPECT_TRUE(again["comptes_maj"].is_null());
  EXPECT_TRUE(again["invitations_maj"].is_null());
}

// Without a key for its tokens the login refuses, before it changes anything: no session, no
// first-access secrets written, no invitation consumed. Tokens made without a key would all be
// alike, and any phone could take another's session.
TEST_F(Api, LoginWithoutATokenKeyLeavesNoTrace) {
  // A key source that yields no key: every login must answer 500 before touching anything.
  state.tokens = TokenMaker([] { return std::optional<SipKey>(); });
  const Json first = {{"identifiant", "élodie"},
                      {"pin_hash_hex", pin_nina},
                      {"mot_de_passe_hash_hex", pass_nina},
                      {"code_invite", "111111"},
                      {"nouveau_sel_hex", "99"},
                      {"nouveau_pin_hash_hex", pin_ali},
                      {"nouveau_mdp_hash_hex", pin_gil}};
  // Both a first access and a plain login hit the same refusal.
  for (const std::string &body : {first.dump(), login_body("ali", pin_ali)}) {
    Answer refused = post("/api/wifi/login", body);
    EXPECT_EQ(refused.status, 500);
    EXPECT_EQ(refused.body,
              Json::parse(R"({"ok":false,"erreur":"Connexion impossible : l'appareil )"
                          R"(maître n'a pas pu créer de jeton de session sûr. )"
                          R"(Réessayez ; si cela persiste, redémarrez le partage )"
                          R"(Wi-Fi."})"));
  }
  EXPECT_TRUE(state.sessions.empty());
  // Index 3 is the first-access account; its flag and PIN hash are as published.
  EXPECT_EQ(state.accounts[3]["premier_acces"], true);
  EXPECT_EQ(state.accounts[3]["pin_hash_hex"], pin_nina);
  EXPECT_FALSE(state.accounts_changed);
  EXPECT_EQ(state.invitations[0]["statut"], "active");
  EXPECT_FALSE(state.invitations_changed);
}

// Failed joins and logins count per client address and per account named; the first ten answer
// as always, the next are refused until the oldest failure is a minute old. A refusal for too many
// failures, and a first access sent without its new secrets, are not failures.
TEST_F(Api, FailedAttemptsCountPerAddressAndPerAccount) {
  // The last argument of call is the client address that attempts are counted under.
  auto login_from = [&](const std::string &peer, const std::string &who, const std::string &pin) {
    return call(state, now, "POST", "/api/wifi/login", login_body(who, pin), "", "", peer);
  };
  const std::string too_many = "Trop de tentatives échouées. Réessayez dans 60 secondes.";

  // One account from ten addresses: the account is closed, to everyone, for a minute.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(login_from("10.0.0." + std::to_string(i), "ali", pin_gil).body["erreur"],
              "Code PIN incorrect.");
  // Eleventh try on the account, from a new address and with the right PIN: 429. "ALI " still
  // counts as the same account after trimming and lower-casing.
  Answer closed = login_from("10.0.1.1", "ALI ", pin_ali);
  EXPECT_EQ(closed.status, 429);
  EXPECT_EQ(closed.body["erreur"], too_many);
  // Neither this address nor this account has failed, so it gets the normal password refusal.
  EXPECT_EQ(login_from("10.0.1.1", "gil", pin_gil).body["erreur"], "Mot de passe incorrect.")
      << "another account from another address answers as always";

  // One address trying ten accounts: the address is closed, whatever account it names.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(login_from("10.0.2.1", "inconnu" + std::to_string(i), pin_ali).status, 401);
  // After ten failures from this address, even correct credentials for another account get 429.
  EXPECT_EQ(login_from("10.0.2.1", "leo", pin_leo).body["erreur"], too_many);
  EXPECT_EQ(
      call(state, now, "POST", "/api/wifi/rejoindre", R"({"code":"111111"})", "", "", "10.0.2.1")
          .body["erreur"],
      too_many)
      << "joins and logins share the address's count";
  // The same account from a clean address passes. The failures were counted against the names
  // "inconnu0" to "inconnu9", not against this account.
  EXPECT_EQ(login_from("10.0.2.2", "leo", pin_leo).status, 200);

  // Refusals for too many failures did not count: a minute after the first failures, all is open.
  now += limits::failed_attempts_window_ms;
  // Passes only because the 429 refusals earlier did not add failures of their own.
  EXPECT_EQ(login_from("10.0.1.1", "ali", pin_ali).status, 200);
  EXPECT_EQ(login_from("10.0.2.1", "leo", pin_leo).status, 200);

  // A first access without its new secrets gets 400 twelve times and never 429, because it is not
  // counted as a failure.
  const Json first_access = {
      {"identifiant", "élodie"}, {"pin_hash_hex", pin_nina}, {"mot_de_passe_hash_hex", pass_nina}};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(
        call(state, now, "POST", "/api/wifi/login", first_access.dump(), "", "", "10.0.3.1").status,
        400);
}

// An unknown code gives 404. A used, cancelled or expired code gives 400. A code of a revoked
// collaborator gives 403. An expired invitation is marked "expiree", which sets
// invitations_changed.
TEST_F(Api, JoinWithAnInvitationCode) {
  struct Case {
    std::string code;
    int status;
    std::string message;
  };
  const std::string expired =
      "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.";
  const Case cases[] = {
      {"000000", 404, "Code d'invitation introuvable sur l'appareil maître."},
      {"333333", 400, "Cette invitation a déjà été utilisée."},
      {"444444", 400, "Cette invitation a été annulée."},
      {"222222", 400, expired},
      {"222222", 400, expired}, // the second try answers the same
      {"555555", 403, "Ce compte collaborateur a été révoqué."},
  };
  for (const Case &c : cases) {
    Answer refused = post("/api/wifi/rejoindre", Json({{"code", c.code}}).dump());
    EXPECT_EQ(refused.status, c.status) << c.code;
    EXPECT_EQ(refused.body["erreur"], c.message) << c.code;
  }
  EXPECT_EQ(state.invitations[1]["statut"], "expiree");
  EXPECT_TRUE(state.invitations_changed);
  // An unparsable body is treated like an unknown code.
  EXPECT_EQ(post("/api/wifi/rejoindre", "{").body["erreur"],
            "Code d'invitation introuvable sur l'appareil maître.");

  // The code is trimmed. The answer gives the identity and salt the phone needs for its
  // first-access login. The invitation is only reserved, so the same code keeps working until the
  // login consumes it.
  Answer joined = post("/api/wifi/rejoindre", R"({"code":" 111111 "})");
  ASSERT_EQ(joined.status, 200);
  EXPECT_EQ(joined.body, Json::parse(R"({"ok":true,"identifiant":"ÉLODIE","nom_complet":"Élodie",
      "role":"operateur","premier_acces":true,"a_mot_de_passe":true,"sel_hex":"04"})"));
  EXPECT_EQ(state.invitations[0]["statut"], "reservee");
  EXPECT_EQ(post("/api/wifi/rejoindre", R"({"code":"111111"})").status, 200)
      << "a reserved code still lets its collaborator through";
}

// A token is refused when it is absent, unknown (64 zeros) or truncated, after 5 idle minutes, and
// after 24 hours. Each accepted use moves the last activity forward.
TEST_F(Api, SessionsExpireIdleOrRevoked) {
  const std::string token = login(state, now, "ali", pin_ali);
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(get("/api/wifi/snapshot").body["erreur"], "Jeton de session manquant.");
  EXPECT_EQ(get("/api/wifi/snapshot", std::string(64, '0')).body["erreur"],
            "Session inconnue ou expirée.");
  EXPECT_EQ(get("/api/wifi/snapshot", token.substr(1)).body["erreur"],
            "Session inconnue ou expirée.");

  // At exactly session_idle_ms the session is still accepted, so the limit is inclusive, and this
  // use restarts the idle window.
  now += limits::session_idle_ms; // exactly 5 minutes: still fine, and the window slides
  EXPECT_EQ(get("/api/wifi/snapshot", token).status, 200);
  EXPECT_EQ(active_sessions(state, now).size(), 1u);
  // One millisecond past the idle limit, active_sessions no longer lists it.
  now += limits::session_idle_ms + 1;
  EXPECT_EQ(active_sessions(state, now).size(), 0u);
  // The first call after expiry names the idle timeout. The session is then marked revoked, so the
  // next call reports revocation instead.
  Answer idle = get("/api/wifi/snapshot", token);
  EXPECT_EQ(idle.status, 401);
  EXPECT_EQ(idle.body["erreur"], "Session expirée après 5 minutes d'inactivité.");
  EXPECT_EQ(get("/api/wifi/snapshot", token).body["erreur"],
            "Session révoquée par le Propriétaire.");

  // 24 hours at most, even when used every 4 minutes.
  const std::string busy = login(state, now, "ali", pin_ali);
  const std::int64_t logged_in = now;
  // Seeds the loop with a success so the first request is sent.
  Answer last{200, {}};
  // Steps of 4 minutes keep the session under the idle limit. 24 h is 1440 min, or 360 steps, and
  // at exactly the lifetime it is still accepted. Step 361, at 1444 min, is refused, which the
  // bounds below allow. The cap at twice the lifetime ends the loop even if no refusal comes.
  while (last.status == 200 && now - logged_in < 2 * limits::session_lifetime_ms) {
    now += 4 * 60'000;
    last = get("/api/wifi/snapshot", busy);
  }
  EXPECT_EQ(last.body["erreur"], "Session expirée (durée maximale de 24 heures atteinte).");
  EXPECT_GT(now - logged_in, limits::session_lifetime_ms);
  EXPECT_LE(now - logged_in, limits::session_lifetime_ms + 4 * 60'000);

  const std::string revoked = login(state, now, "ali", pin_ali);
  // revoke_session marks the session as revoked, so its next use is refused with the revocation
  // message.
  revoke_session(state, revoked);
  EXPECT_EQ(get("/api/wifi/snapshot", revoked).body["erreur"],
            "Session révoquée par le Propriétaire.");

  const std::string out = login(state, now, "ali", pin_ali);
  // Logout ends the session. A logout with an unknown token still answers ok.
  EXPECT_EQ(post("/api/wifi/logout", "", out).status, 200);
  EXPECT_EQ(get("/api/wifi/snapshot", out).status, 401);
  EXPECT_EQ(post("/api/wifi/logout", "", std::string(64, '9')).body, Json::parse(R"({"ok":true})"));
}

// Publishing an account as inactive revokes its sessions at once and leaves other accounts'
// sessions alone. Once comptes[1] is erased as well, gil's session is refused.
TEST_F(Api, PublishingAnInactiveAccountRevokesItsSessionsAtOnce) {
  const std::string ali = login(state, now, "ali", pin_ali);
  const std::string gil = login(state, now, "gil", pin_gil, pass_gil);
  Json snapshot = garage_snapshot();
  snapshot["comptes"][0]["actif"] = false;
  publish_snapshot(state, snapshot);
  EXPECT_EQ(state.sessions[0]["revoquee"], true);
  EXPECT_EQ(state.sessions[1]["revoquee"], false);
  EXPECT_EQ(get("/api/wifi/snapshot", ali).body["erreur"], "Session révoquée par le Propriétaire.");

  snapshot["comptes"].erase(1); // removed altogether
  publish_snapshot(state, snapshot);
  EXPECT_EQ(get("/api/wifi/snapshot", gil).status, 401);
}

// A reader-role account may read the snapshot. It carries tables, tombstones and structure as
// published, and the account without its secrets.
TEST_F(Api, SnapshotCarriesTheSharedData) {
  const std::string token = login(state, now, "leo", pin_leo);
  Answer snapshot = get("/api/wifi/snapshot", token);
  ASSERT_EQ(snapshot.status, 200);
  EXPECT_EQ(snapshot.body["revision"], 2);
  EXPECT_EQ(snapshot.body["compte"]["identifiant"], "leo");
  EXPECT_FALSE(snapshot.body["compte"].contains("pin_hash_hex"));
  EXPECT_EQ(snapshot.body["tables"], garage_snapshot()["tables"]);
  EXPECT_EQ(snapshot.body["tombstones"], garage_snapshot()["tombstones"]);
  EXPECT_EQ(snapshot.body["structure"], garage_snapshot()["structure"]);

  // Cached texts follow every change: a mutation, then a publication.
  const std::string gil = login(state, now, "gil", pin_gil, pass_gil);
  // One upsert into caisse and one delete in ordres_reparation: the cached snapshot texts must
  // show both.
  ASSERT_EQ(post("/api/wifi/mutate", upsert_body("u1", "or-7", std::nullopt, false, "caisse"), gil)
                .status,
            200);
  ASSERT_EQ(post("/api/wifi/mutate", delete_body("d1", "or-1"), gil).status, 200);
  Answer changed = get("/api/wifi/snapshot", token);
  EXPECT_EQ(changed.body["tables"]["caisse"][0]["id"], "or-7");
  EXPECT_TRUE(changed.body["tables"]["ordres_reparation"].empty());
  // The fixture's one tombstone plus the one for or-1.
  EXPECT_EQ(changed.body["tombstones"].size(), 2u);
  EXPECT_EQ(changed.body["tables"], state.tables.all());
  // The pending mutations, not yet taken, are laid again over the new tables. caisse gets k-1 plus
  // or-7, and or-1 is deleted again, but the tombstones follow the publication.
  Json next = garage_snapshot();
  next["tables"]["caisse"] = Json::array({{{"id", "k-1"}}});
  next["tombstones"] = Json::array();
  publish_snapshot(state, next);
  Answer republished = get("/api/wifi/snapshot", token);
  EXPECT_EQ(republished.body["tables"]["caisse"].size(), 2u) << "k-1 and the pending or-7";
  EXPECT_TRUE(republished.body["tables"]["ordres_reparation"].empty()) << "pending delete laid";
  EXPECT_TRUE(republished.body["tombstones"].empty());
}

// Without a base version, or with a negative one, the stored version goes up by one. A base below
// the stored version is a conflict, unless force is set. Otherwise the new version is max(base,
// stored) + 1: base 7 on 5 gives 8, base 5 gives 6.
TEST_F(Api, UpsertVersionRules) {
  const std::string token = login(state, now, "gil", pin_gil, pass_gil);
  struct Case {
    std::optional<std::int64_t> base;
    bool force;
    int status;
    std::int64_t stored; // version after the call (the record starts at 5 each time)
  };
  const Case cases[] = {
      {std::nullopt, false, 200, 6},
      {7, false, 200, 8},
      {5, false, 200, 6},
      {3, false, 409, 5},
      {3, true, 200, 6},
      {-2, false, 200, 6},
  };
  int operation = 0;
  for (const Case &c : cases) {
    // Republishing each round resets or-1 to version 5.
    publish_snapshot(state, garage_snapshot());
    const std::string op = "op-" + std::to_string(++operation);
    Answer answer = post("/api/wifi/mutate", upsert_body(op, "or-1", c.base, c.force), token);
    EXPECT_EQ(answer.status, c.status) << op;
    EXPECT_EQ(order()["version_enregistrement"], c.stored) << op;
    if (c.status == 409) {
      EXPECT_EQ(answer.body["conflit"], true);
      EXPECT_EQ(answer.body["erreur"], "Conflit de version : cette fiche a été modifiée ailleurs.");
      // A conflict answers with the record as stored, so the phone can compare.
      EXPECT_EQ(answer.body["current"], garage_snapshot()["tables"]["ordres_reparation"][0]);
    }
    // Clears the pending upsert so the next publication is not overlaid with it.
    take_mutations(state, now);
  }

  // The server sets the envelope, whatever the collaborator sent.
  Json sent = Json::parse(upsert_body("op-new", "or-2"));
  // The server overwrites the envelope: version 1 for a new record, est_formation false, op_uuid
  // from the operation, and cree_le and modifie_le at now.
  sent["record"]["version_enregistrement"] = 40;
  sent["record"]["est_formation"] = true;
  sent["record"]["cree_le"] = "1999-01-01T00:00:00.000Z";
  Answer created = post("/api/wifi/mutate", sent.dump(), token);
  ASSERT_EQ(created.status, 200);
  EXPECT_EQ(created.body["record"]["version_enregistrement"], 1);
  EXPECT_EQ(created.body["record"]["est_formation"], false);
  EXPECT_EQ(created.body["record"]["op_uuid"], "op-new");
  EXPECT_EQ(created.body["record"]["cree_le"], iso_time(now));
  EXPECT_EQ(created.body["record"]["modifie_le"], "2026-12-11T14:40:00.000Z");
  EXPECT_EQ(order(1), created.body["record"]);

  // One second later, an update keeps the stored cree_le and moves modifie_le forward by exactly
  // 1000 ms.
  now += 1000;
  Answer updated = post("/api/wifi/mutate", upsert_body("op-upd", "or-1"), token);
  EXPECT_EQ(updated.body["record"]["cree_le"], "2026-12-01T08:00:00.000Z") << "creation kept";
  EXPECT_EQ(updated.body["record"]["modifie_le"], "2026-12-11T14:40:01.000Z");
}

// Versions stay within 2^53: a base version above it is refused, and so is a change that would
// take a stored version past it. Negative or fractional base versions still mean "none".
TEST_F(Api, VersionLimits) {
  const std::string token = login(state, now, "gil", pin_gil, pass_gil);
  // 2^53, the largest version allowed.
  const std::int64_t top = limits::max_record_version;
  const std::string invalid_base =
      "Version de base invalide : un nombre entier de 0 à 9007199254740992 est attendu.";
  const std::string too_big =
      "Version de l'enregistrement trop grande sur l'appareil maître : modification refusée.";
  struct Case {
    std::string base;    // JSON text of base_version, "" for none
    std::int64_t stored; // version of or-1 before the change
    int status;
    std::string message; // of a refusal
    std::int64_t after;  // version of or-1 after the call
  };
  // top - 1 on 5 gives max + 1 = top and is accepted. Base top would give top + 1, so it is
  // refused as too big. top + 1, int64 max and uint64 max are refused as invalid bases. int64 min
  // and 7.5 act as no base, so 5 becomes 6. With no base, a stored top - 1 becomes top. A stored
  // top, or int64 max, is refused rather than overflowing.
  const Case cases[] = {
      {std::to_string(top - 1), 5, 200, "", top},
      {std::to_string(top), 5, 400, too_big, 5},
      {std::to_string(top + 1), 5, 400, invalid_base, 5},
      {"9223372036854775807", 5, 400, invalid_base, 5},
      {"18446744073709551615", 5, 400, invalid_base, 5},
      {"-9223372036854775808", 5, 200, "", 6},
      {"7.5", 5, 200, "", 6},
      {"", top - 1, 200, "", top},
      {"", top, 400, too_big, top},
      {"", std::numeric_limits<std::int64_t>::max(), 400, too_big,
       std::numeric_limits<std::int64_t>::max()},
  };
  int operation = 0;
  for (const Case &c : cases) {
    Json snapshot = garage_snapshot();
    // The stored version is set per case before the publication.
    snapshot["tables"]["ordres_reparation"][0]["version_enregistrement"] = c.stored;
    publish_snapshot(state, snapshot);
    Json body = Json::parse(upsert_body("op-v" + std::to_string(++operation), "or-1"));
    // An empty base leaves the key out of the body altogether.
    if (!c.base.empty())
      body["base_version"] = Json::parse(c.base);
    Answer answer = post("/api/wifi/mutate", body.dump(), token);
    EXPECT_EQ(answer.status, c.status) << c.base << " on " << c.stored;
    if (c.status != 200) {
      EXPECT_EQ(answer.body["erreur"], c.message) << c.base << " on " << c.stored;
    }
    EXPECT_EQ(order()["version_enregistrement"], c.after) << c.base << " on " << c.stored;
    // Clears the pending upsert so the next publication is not overlaid with it.
    take_mutations(state, now);
  }
}

// A repeated op_uuid is answered as idempotent and applied once. It is still recognised after
// take_mutations.
TEST_F(Api, SameOperationTwiceIsAppliedOnce) {
  const std::string token = login(state, now, "ali", pin_ali);
  Answer first = post("/api/wifi/mutate", upsert_body("op-1", "or-9"), token);
  ASSERT_EQ(first.status, 200);
  Answer second = post("/api/wifi/mutate", upsert_body("op-1", "or-9"), token);
  EXPECT_EQ(second.status, 200);
  // Revision 3 is the setup's 2 plus the first upsert; the repeat does not raise it.
  EXPECT_EQ(second.body, Json::parse(R"({"ok":true,"idempotent":true,"revision":3})"));
  Json taken = take_mutations(state, now);
  ASSERT_EQ(taken["mutations"].size(), 1u);
  // The mutation records the account's identifier as stored, not as it was typed at login.
  EXPECT_EQ(taken["mutations"][0]["utilisateur"], "Ali");
  EXPECT_EQ(taken["mutations"][0]["record"], first.body["record"]);
  EXPECT_EQ(post("/api/wifi/mutate", upsert_body("op-1", "or-9"), token).body["idempotent"], true)
      << "still known after the take";
}

// A reader may not write. An operator may upsert but not delete. Malformed bodies, an unknown
// type, a table that is not an array, and a missing record or id are all refused. None of these
// changes tables, revision, pending mutations or applied operations.
TEST_F(Api, RolesAndMalformedMutationsAreRefusedWithoutChange) {
  const std::string leo = login(state, now, "leo", pin_leo);
  const std::string ali = login(state, now, "ali", pin_ali);
  const std::string gil = login(state, now, "gil", pin_gil, pass_gil);
  Json odd = garage_snapshot();
  // Makes caisse an object so that an upsert into it hits the "not a list" refusal.
  odd["tables"]["caisse"] = Json::object({{"pas", "une liste"}});
  publish_snapshot(state, odd);
  const Json tables_before = state.tables.all();
  const std::uint64_t revision = state.revision;

  struct Case {
    const std::string *token;
    std::string body;
    int status;
    std::string message;
  };
  // Each case pairs a token with a body, so roles are checked before the body is parsed.
  const Case cases[] = {
      {&leo, upsert_body("r1", "or-1"), 403, "Rôle Lecteur : accès strictement en lecture seule."},
      {&leo, delete_body("r2", "or-1"), 403, "Rôle Lecteur : accès strictement en lecture seule."},
      {&ali, delete_body("r3", "or-1"), 403,
       "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
      {&ali, "garbage", 400, "Paramètres de mutation incomplets (table/op_uuid)."},
      {&ali, R"({"op_uuid":"r4","type":"upsert","table":5})", 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {&gil, R"({"op_uuid":"r5","type":"merge","table":"caisse"})", 400,
       "Type de mutation inconnu."},
      {&gil, R"({"op_uuid":"r6","type":"upsert","table":"caisse"})", 400,
       "Table invalide sur l'appareil maître : elle ne contient pas une liste d'enregistrements."},
      {&gil, R"({"op_uuid":"r7","type":"upsert","table":"ordres_reparation","record":[1]})", 400,
       "Enregistrement manquant."},
      {&gil, R"({"op_uuid":"r8","type":"upsert","table":"ordres_reparation","record":{"id":""}})",
       400, "Identifiant d'enregistrement manquant."},
      {&gil, R"({"op_uuid":"r9","type":"delete","table":"ordres_reparation"})", 400,
       "Identifiant à supprimer manquant."},
  };
  for (const Case &c : cases) {
    Answer refused = post("/api/wifi/mutate", c.body, *c.token);
    EXPECT_EQ(refused.status, c.status) << c.body;
    EXPECT_EQ(refused.body["erreur"], c.message) << c.body;
  }
  // Nothing a refusal might have touched has moved.
  EXPECT_EQ(state.tables.all(), tables_before);
  EXPECT_EQ(state.revision, revision);
  EXPECT_TRUE(state.pending.empty());
  EXPECT_TRUE(state.applied_operations.list().empty());
  // An operator's upsert still passes, so the refusals above came from the delete type and the
  // malformed bodies, not from the account.
  EXPECT_EQ(post("/api/wifi/mutate", upsert_body("ok", "or-1"), ali).status, 200)
      << "an operator may upsert";
}

// A delete removes the record and writes a tombstone even when the table or id is unknown. Each
// delete raises the revision, and a later upsert of the same id drops its tombstone.
TEST_F(Api, DeletesWriteTombstonesEvenForMissingRecords) {
  const std::string gil = login(state, now, "gil", pin_gil, pass_gil);
  Answer gone = post("/api/wifi/mutate", delete_body("d1", "or-1"), gil);
  ASSERT_EQ(gone.status, 200);
  EXPECT_EQ(gone.body["revision"], 3);
  EXPECT_TRUE(state.tables.find("ordres_reparation")->empty());

  Answer missing = post("/api/wifi/mutate", delete_body("d2", "zz", "inconnue"), gil);
  EXPECT_EQ(missing.status, 200);
  EXPECT_EQ(missing.body["revision"], 4);
  EXPECT_EQ(state.tables.find("inconnue"), nullptr) << "a missing table is not created";
  // The fixture's one tombstone, plus or-1 and zz.
  ASSERT_EQ(state.tombstones.value().size(), 3u);
  EXPECT_EQ(state.tombstones.value()[2], Json::parse(R"({"table":"inconnue","id":"zz",
      "deleted_at":"2026-12-11T14:40:00.000Z","deleted_by":"gil"})"));

  // An upsert brings the record back and drops its tombstone.
  ASSERT_EQ(post("/api/wifi/mutate", upsert_body("u1", "or-1"), gil).status, 200);
  // or-1's tombstone is gone; the other two remain.
  EXPECT_EQ(state.tombstones.value().size(), 2u);
  Json taken = take_mutations(state, now);
  // d1, d2 and u1, in the order they were applied.
  ASSERT_EQ(taken["mutations"].size(), 3u);
  EXPECT_EQ(taken["mutations"][0], Json::parse(R"({"op_uuid":"d1","type":"delete",
      "table":"ordres_reparation","id":"or-1","utilisateur":"gil"})"));
}

// With a duplicated id, an upsert replaces only the first record with that id and a delete removes
// all of them. Later upserts must find ids at their new positions.
TEST_F(Api, RecordsAreFoundByIdAcrossChanges) {
  const std::string gil = login(state, now, "gil", pin_gil, pass_gil);
  Json twice = garage_snapshot();
  twice["tables"]["caisse"] = Json::parse(R"([{"id":"k","n":1},{"id":"x"},{"id":"k","n":2}])");
  publish_snapshot(state, twice);
  ASSERT_EQ(
      post("/api/wifi/mutate", upsert_body("u1", "k", std::nullopt, false, "caisse"), gil).status,
      200);
  const Json *cash = state.tables.find("caisse");
  // The third record with id "k" is left as it was.
  EXPECT_EQ((*cash)[0]["numero_fiche"], "OR-u1") << "the first record of an id is replaced";
  EXPECT_EQ((*cash)[2]["n"], 2);
  ASSERT_EQ(post("/api/wifi/mutate", delete_body("d1", "k", "caisse"), gil).status, 200);
  EXPECT_EQ(*state.tables.find("caisse"), Json::parse(R"([{"id":"x"}])")) << "both removed";
  ASSERT_EQ(
      post("/api/wifi/mutate", upsert_body("u2", "y", std::nullopt, false, "caisse"), gil).status,
      200);
  ASSERT_EQ(
      post("/api/wifi/mutate", upsert_body("u3", "x", std::nullopt, false, "caisse"), gil).status,
      200);
  // x, now at index 0, is updated in place and y is appended, so there are two records.
  cash = state.tables.find("caisse");
  ASSERT_EQ(cash->size(), 2u);
  EXPECT_EQ((*cash)[0]["version_enregistrement"], 2) << "positions found again after a delete";
  EXPECT_EQ((*cash)[1]["id"], "y");
}

// The list of applied operations is cut to its 1000 newest only when an upsert is applied. After
// 1005 deletes the upsert makes 1006, and the cut drops d0 to d5.
TEST_F(Api, AppliedOperationsAreCutAfterUpsertsOnly) {
  const std::string gil = login(state, now, "gil", pin_gil, pass_gil);
  for (int i = 0; i < 1005; ++i)
    post("/api/wifi/mutate", delete_body("d" + std::to_string(i), "x"), gil);
  EXPECT_EQ(state.applied_operations.list().size(), 1005u);
  post("/api/wifi/mutate", upsert_body("u", "or-1"), gil);
  ASSERT_EQ(state.applied_operations.list().size(), 1000u);
  EXPECT_EQ(state.applied_operations.list().front(), "d6");
  EXPECT_FALSE(state.applied_operations.contains("d5"));
  EXPECT_TRUE(state.applied_operations.contains("d6"));
  EXPECT_EQ(state.applied_operations.list().back(), "u");
}

// A take followed by more mutations, then a publication that has only the taken one, must not drop
// or repeat any change.
TEST_F(Api, MutationBetweenTakeAndPublishIsNeitherLostNorDoubled) {
  const std::string gil = login(state, now, "gil", pin_gil, pass_gil);
  ASSERT_EQ(post("/api/wifi/mutate", upsert_body("a", "or-a"), gil).status, 200);
  Json first = take_mutations(state, now); // the main device takes "a"...
  ASSERT_EQ(post("/api/wifi/mutate", upsert_body("b", "or-b"), gil).status, 200);
  ASSERT_EQ(post("/api/wifi/mutate", delete_body("c", "or-1"), gil).status, 200);

  // ...and publishes tables that carry "a" but not yet "b" and "c".
  Json snapshot = garage_snapshot();
  // Stands for the main device having applied "a".
  snapshot["tables"]["ordres_reparation"].push_back(first["mutations"][0]["record"]);
  publish_snapshot(state, snapshot);
  const Json &orders = *state.tables.find("ordres_reparation");
  // or-1 is removed by the pending "c", or-a comes from the publication, and or-b from the pending
  // upsert.
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0]["id"], "or-a");
  EXPECT_EQ(orders[1]["id"], "or-b");

  // "a" was handed over by the first take, so only b and c come back.
  Json second = take_mutations(state, now);
  ASSERT_EQ(second["mutations"].size(), 2u);
  EXPECT_EQ(second["mutations"][0]["op_uuid"], "b");
  EXPECT_EQ(second["mutations"][1]["op_uuid"], "c");
  EXPECT_EQ(second["revision"], state.revision);
}

// tables_modifiees replaces only the tables it names, then the pending mutations are laid over
// them. A value that is not an array is ignored, and an unknown table is created. When both keys
// are sent, `tables` is applied first, then the changes.
TEST_F(Api, ChangedTablesReplaceOnlyThemselvesUnderThePendingMutations) {
  const std::string gil = login(state, now, "gil", pin_gil, pass_gil);
  Json snapshot = garage_snapshot();
  snapshot["tables"]["stocks"] = Json::parse(R"([{"id":"s-1"}])");
  publish_snapshot(state, snapshot);
  (void)get("/api/wifi/snapshot", gil); // the tables' texts are cached from here
  ASSERT_EQ(post("/api/wifi/mutate", upsert_body("a", "or-a"), gil).status, 200);
  ASSERT_EQ(post("/api/wifi/mutate", delete_body("b", "k-1", "caisse"), gil).status, 200);
  const std::uint64_t revision = state.revision;

  // The main device changed "ordres_reparation" and "caisse" (not yet carrying "a" nor "b");
  // a value that is not an array changes nothing, a table never seen is created.
  publish_snapshot(state, Json::parse(R"({"tables_modifiees": {
    "ordres_reparation": [{"id": "or-1", "version_enregistrement": 6}],
    "caisse": [{"id": "k-1"}, {"id": "k-2"}],
    "stocks": "pas un tableau",
    "nouvelle": [{"id": "n-1"}]}})"));
  // One publication counts one revision, however many tables it changes.
  EXPECT_EQ(state.revision, revision + 1);
  const Json &orders = *state.tables.find("ordres_reparation");
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0], Json::parse(R"({"id": "or-1", "version_enregistrement": 6})"));
  EXPECT_EQ(orders[1]["id"], "or-a") << "the pending upsert laid over the new table";
  EXPECT_EQ(*state.tables.find("caisse"), Json::parse(R"([{"id": "k-2"}])")) << "pending delete";
  EXPECT_EQ(*state.tables.find("stocks"), Json::parse(R"([{"id": "s-1"}])"));
  EXPECT_EQ(*state.tables.find("nouvelle"), Json::parse(R"([{"id": "n-1"}])"));
  EXPECT_EQ(get("/api/wifi/snapshot", gil).body["tables"], state.tables.all());

  // The replaced table's records are found by id again; both keys at once: `tables` first.
  ASSERT_EQ(post("/api/wifi/mutate", upsert_body("c", "or-1", 6), gil).status, 200);
  // or-1 at version 6 from the replaced table, with base 6, becomes 7, so ids were indexed again.
  EXPECT_EQ(order()["version_enregistrement"], 7);
  Json both = garage_snapshot();
  both["tables_modifiees"] = Json::parse(R"({"caisse": [{"id": "k-3"}]})");
  publish_snapshot(state, both);
  EXPECT_EQ(*state.tables.find("caisse"), Json::parse(R"([{"id": "k-3"}])"));
  // stocks is gone because the full `tables` of garage_snapshot has no such table.
  EXPECT_EQ(state.tables.find("stocks"), nullptr);
}

// enregistrements_modifies replaces or adds records by id under "maj" and removes ids under
// "supprimes". Entries without an id, and non-object entries, are ignored. A record with a pending
// upsert keeps the phone's newer copy.
TEST_F(Api, ChangedRecordsReplaceOnlyThemselvesUnderThePendingMutations) {
  const std::string gil = login(state, now, "gil", pin_gil, pass_gil);
  (void)get("/api/wifi/snapshot", gil);
  ASSERT_EQ(post("/api/wifi/mutate", upsert_body("a", "or-1", 5), gil).status, 200);
  const Json phone = order();
  ASSERT_EQ(phone["version_enregistrement"], 6);
  const std::uint64_t revision = state.revision;

  // The main device sends its older copy of or-1 (the phone's change is still pending), a new
  // record, a deletion of a record it never had, and malformed entries that change nothing.
  publish_snapshot(state, Json::parse(R"({"enregistrements_modifies": {
    "ordres_reparation": {"maj": [{"id": "or-1", "version_enregistrement": 5}, {"id": "or-n"},
                                  {"pas": "d'id"}, 3],
                          "supprimes": ["or-zz", 7]},
    "caisse": "x",
    "stocks": {"maj": [{"id": "s-1"}]}}})"));
  // One publication raises the revision by one.
  EXPECT_EQ(state.revision, revision + 1);
  const Json &orders = *state.tables.find("ordres_reparation");
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0], phone) << "the pending upsert stays over the main device's older copy";
  EXPECT_EQ(orders[1], Json::parse(R"({"id": "or-n"})"));
  // The string given for caisse changes nothing in that table.
  EXPECT_EQ(*state.tables.find("caisse"), Json::array());
  EXPECT_EQ(*state.tables.find("stocks"), Json::parse(R"([{"id": "s-1"}])"));
  EXPECT_EQ(get("/api/wifi/snapshot", gil).body["tables"], state.tables.all());

  (void)take_mutations(state, now);
  // With nothing pending after the take, the main device's or-1 at version 6 is laid as sent, and
  // or-n is removed.
  publish_snapshot(state, Json::parse(R"({"enregistrements_modifies": {
    "ordres_reparation": {"maj": [{"id": "or-1", "version_enregistrement": 6}],
                          "supprimes": ["or-n"]}}})"));
  EXPECT_EQ(*state.tables.find("ordres_reparation"),
            Json::parse(R"([{"id": "or-1", "version_enregistrement": 6}])"));
  ASSERT_EQ(post("/api/wifi/mutate", upsert_body("b", "or-1", 6), gil).status, 200);
  EXPECT_EQ(order()["version_enregistrement"], 7) << "found by id after the changes";
}

// A key with the wrong type leaves its field as it was, yet the revision still goes up. A
// publication that is not even an object raises it too.
TEST_F(Api, PublishKeepsFieldsOfMissingOrMistypedKeys) {
  const std::uint64_t revision = state.revision;
  publish_snapshot(state, Json::parse(R"({"app_nom":5,"structure":[],"comptes":{},"tables":[],
                                          "tombstones":"x"})"));
  EXPECT_EQ(state.revision, revision + 1);
  EXPECT_EQ(state.app_name, product::name);
  EXPECT_EQ(state.structure["nomOrganisme"], "Garage du Centre");
  EXPECT_EQ(state.accounts.size(), 5u);
  EXPECT_EQ(state.tables.all(), garage_snapshot()["tables"]);
  EXPECT_EQ(state.tombstones.value().size(), 1u);
  publish_snapshot(state, Json::array());
  EXPECT_EQ(state.revision, revision + 2);
}

// The state file keeps sessions, applied operations and revision. Loading drops ended sessions, an
// unreadable file is ignored, and a package id that tries to leave the folder is not used as a
// folder name.
TEST_F(Api, StateFileKeepsLiveSessionsOperationsAndRevision) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("garolan-etat-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  state.state_root = root;
  // "ali" keeps a live session; "gil" logs in and then logs out.
  const std::string live = login(state, now, "ali", pin_ali);
  const std::string revoked = login(state, now, "gil", pin_gil, pass_gil);
  post("/api/wifi/logout", "", revoked);
  post("/api/wifi/mutate", upsert_body("op-1", "or-5"), live);
  flush_state_file(state);
  // The file sits two folders deep under the state root, the last named from the package id.
  const std::filesystem::path file = root / "TALVIK" / "com.talvik.garolan" / "wifi_state.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  Json saved = Json::parse(test_files::read_file(file));
  // The logged-out session is still saved, but it is not restored at load.
  EXPECT_EQ(saved["sessions"].size(), 2u) << "revoked sessions stay until the next start";
  EXPECT_EQ(saved["applied_op_uuids"], Json::array({"op-1"}));
  EXPECT_EQ(saved["revision"], 3);
  EXPECT_EQ(test_files::names_in(file.parent_path()), std::set<std::string>{"wifi_state.json"})
      << "no temporary file left behind";

  WifiRuntime next;
  next.state_root = root;
  // Loading needs the package folder, which is known only after a publication.
  publish_snapshot(next, garage_snapshot()); // names the package folder
  // One second later, the live session is within its idle limit, so it is restored and its token
  // works.
  load_state_file(next, now + 1000);
  ASSERT_EQ(next.sessions.size(), 1u);
  EXPECT_EQ(next.sessions[0]["token"], live);
  EXPECT_EQ(next.applied_operations.list(), std::deque<std::string>{"op-1"});
  EXPECT_EQ(next.revision, 3u);
  EXPECT_EQ(call(next, now + 1000, "GET", "/api/wifi/snapshot", "", live).status, 200);

  WifiRuntime late;
  late.state_root = root;
  publish_snapshot(late, garage_snapshot());
  // A load a full lifetime after login keeps no session.
  load_state_file(late, now + limits::session_lifetime_ms);
  EXPECT_TRUE(late.sessions.empty()) << "expired sessions are dropped at load";

  test_files::write_plain(file, "{not json");
  WifiRuntime broken;
  broken.state_root = root;
  publish_snapshot(broken, garage_snapshot());
  load_state_file(broken, now);
  // The revision stays at the 2 set by the publication.
  EXPECT_EQ(broken.revision, 2u) << "an unreadable file is ignored";

  Json tricky = garage_snapshot();
  tricky["identifiant_paquet"] = "../../évasion";
  publish_snapshot(broken, tricky);
  // The escaping package id gives way to a fixed default folder name.
  EXPECT_EQ(state_file_path(broken)->parent_path().filename(), "com.talvik.app");
  std::filesystem::remove_all(root);
}

// Info reports the program's version even before any snapshot.
TEST(ApiBeforeSnapshot, InfoNamesThisProgramsVersion) {
  WifiRuntime fresh;
  Answer info = call(fresh, start_ms, "GET", "/api/wifi/info");
  EXPECT_EQ(info.status, 200);
  EXPECT_EQ(info.body["app_version"], product::version);
}

TEST_F(Api, WithoutAStateFolderNothingIsWritten) {
  const std::string live = login(state, now, "ali", pin_ali);
  // Without state_root there is no state file path, and a mutation still succeeds.
  EXPECT_FALSE(state_file_path(state).has_value());
  EXPECT_EQ(post("/api/wifi/mutate", upsert_body("op", "or-1"), live).status, 200);
}

} // namespace
} // namespace garolan::wifi

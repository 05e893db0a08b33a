// Shared fixtures of the Wi-Fi tests: a small garage snapshot, API calls without sockets, and a
// raw HTTP client for the loopback server.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <string>

#include "base/product.hpp"
#include "wifi/json.hpp"
#include "wifi/routes.hpp"
#include "wifi/runtime.hpp"

namespace garolan::wifi::testing {

// Every hash below is a 64-character string of one repeated letter, one letter per secret, so the
// accounts' secrets never match one another; the one exception is the inactive account, which
// reuses pin_ali.
inline constexpr std::int64_t start_ms = 1'797'000'000'000; // 2026-12-11T14:40:00Z
inline const std::string pin_ali = std::string(64, 'a');
inline const std::string pin_gil = std::string(64, 'b');
inline const std::string pass_gil = std::string(64, 'c');
inline const std::string pin_leo = std::string(64, 'd');
inline const std::string pin_nina = std::string(64, 'e');
inline const std::string pass_nina = std::string(64, 'f');

// Five accounts (operator, manager with a password, reader, a first access, a revoked one),
// four invitations and one repair order at version 5.
inline Json garage_snapshot() {
  // The JSON text is spliced together around the product name, the version and the hash constants.
  // Of the two active invitations, 1797000900000 is start_ms plus 900000 ms and 1796999999999 is
  // start_ms minus 1, so the second has already expired at start_ms. The account "c-nina" is
  // stored as "ÉLODIE" while its invitation reads "élodie". The last invitation names "old", the
  // account whose "actif" is false.
  return Json::parse(R"({
    "app_nom": ")" + std::string(product::name) +
                     R"(", "app_version": ")" + product::version + R"(",
    "identifiant_paquet": "com.talvik.garolan",
    "structure": {"nomOrganisme": "Garage du Centre", "devise": "FCFA"},
    "comptes": [
      {"id": "c-ali", "identifiant": "Ali", "nom_complet": "Ali Ouédraogo", "role": "operateur",
       "actif": true, "sel_hex": "01", "pin_hash_hex": ")" +
                     pin_ali + R"(",
       "mot_de_passe_hash_hex": "", "premier_acces": false},
      {"id": "c-gil", "identifiant": "gil", "nom_complet": "Gilles", "role": "gestionnaire",
       "actif": true, "sel_hex": "02", "pin_hash_hex": ")" +
                     pin_gil + R"(",
       "mot_de_passe_hash_hex": ")" +
                     pass_gil + R"(", "premier_acces": false},
      {"id": "c-leo", "identifiant": "leo", "nom_complet": "Léo", "role": "lecteur",
       "actif": true, "sel_hex": "03", "pin_hash_hex": ")" +
                     pin_leo + R"("},
      {"id": "c-nina", "identifiant": "ÉLODIE", "nom_complet": "Élodie", "role": "operateur",
       "actif": true, "sel_hex": "04", "pin_hash_hex": ")" +
                     pin_nina + R"(",
       "mot_de_passe_hash_hex": ")" +
                     pass_nina + R"(", "premier_acces": true},
      {"id": "c-old", "identifiant": "old", "role": "operateur", "actif": false,
       "pin_hash_hex": ")" +
                     pin_ali + R"("}
    ],
    "invitations": [
      {"code": "111111", "statut": "active", "expire_le_ms": 1797000900000,
       "collaborateur_id": "c-nina", "identifiant": "élodie"},
      {"code": "222222", "statut": "active", "expire_le_ms": 1796999999999,
       "collaborateur_id": "c-ali", "identifiant": "ali"},
      {"code": "333333", "statut": "consommee", "expire_le_ms": 0, "identifiant": "ali"},
      {"code": "444444", "statut": "annulee", "expire_le_ms": 0, "identifiant": "ali"},
      {"code": "555555", "statut": "active", "expire_le_ms": 0, "identifiant": "old"}
    ],
    "tables": {
      "ordres_reparation": [
        {"id": "or-1", "numero_fiche": "OR-0001", "version_enregistrement": 5,
         "cree_le": "2026-12-01T08:00:00.000Z", "est_formation": false}
      ],
      "caisse": []
    },
    "tombstones": [{"table": "caisse", "id": "k-9", "deleted_at": "2026-12-01T08:00:00.000Z",
                    "deleted_by": "Patron"}]
  })");
}

// The status and the parsed JSON body of one answer, as a test compares them.
struct Answer {
  int status;
  Json body;
};

// Runs one request straight through answer_api, with no socket, at the instant now. content_length
// is always body.size(), and the peer defaults to the loopback address. The whole answer text is
// parsed as JSON, so a route under test must answer with a JSON body.
inline Answer call(WifiRuntime &state, std::int64_t now, const std::string &method,
                   const std::string &path, const std::string &body = "",
                   const std::string &token = "", const std::string &query = "",
                   const std::string &peer = "127.0.0.1") {
  Request request;
  request.method = method;
  request.path = path;
  request.query = query;
  request.bearer_token = token;
  request.body = body;
  request.content_length = body.size();
  request.peer = peer;
  ApiAnswer answer = answer_api(state, request, now);
  return Answer{answer.status, Json::parse(answer.whole())};
}

// The password field is added only when one is given, so accounts without a password send just the
// identifier and the PIN hash.
inline std::string login_body(const std::string &identifier, const std::string &pin,
                              const std::string &password = "") {
  Json body = {{"identifiant", identifier}, {"pin_hash_hex", pin}};
  if (!password.empty())
    body["mot_de_passe_hash_hex"] = password;
  return body.dump();
}

// Logs in and answers the token ("" when refused).
inline std::string login(WifiRuntime &state, std::int64_t now, const std::string &identifier,
                         const std::string &pin, const std::string &password = "") {
  Answer answer =
      call(state, now, "POST", "/api/wifi/login", login_body(identifier, pin, password));
  // Any status other than 200 yields an empty token, so a test can check a refusal by comparing
  // with "".
  return answer.status == 200 ? answer.body["token"].get<std::string>() : "";
}

// numero_fiche is built from the operation id, for example "u1" gives "OR-u1", so every upsert
// writes a value that can be recognised. base_version is sent only when base has a value, and
// force only when it is true.
inline std::string upsert_body(const std::string &operation, const std::string &id,
                               std::optional<std::int64_t> base = std::nullopt, bool force = false,
                               const std::string &table = "ordres_reparation") {
  Json body = {{"op_uuid", operation},
               {"type", "upsert"},
               {"table", table},
               {"record", {{"id", id}, {"numero_fiche", "OR-" + operation}}}};
  if (base)
    body["base_version"] = *base;
  if (force)
    body["force"] = true;
  return body.dump();
}

inline std::string delete_body(const std::string &operation, const std::string &id,
                               const std::string &table = "ordres_reparation") {
  return Json({{"op_uuid", operation}, {"type", "delete"}, {"table", table}, {"id", id}}).dump();
}

// The client side of a test socket, the same on both systems: an int handle (Winsock's handles
// are small numbers), -1 for none.
#ifdef _WIN32
inline const bool winsock_started = [] {
  // WSAStartup must succeed before any socket call on Windows. Being an inline variable, this runs
  // once per program during static initialisation, before any test body opens a socket.
  WSADATA data{};
  return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();
inline void close_socket(int fd) { ::closesocket(static_cast<SOCKET>(fd)); }
inline long send_bytes(int fd, const char *data, std::size_t size) {
  return ::send(static_cast<SOCKET>(fd), data, static_cast<int>(size), 0);
}
inline long receive_bytes(int fd, char *data, std::size_t size) {
  return ::recv(static_cast<SOCKET>(fd), data, static_cast<int>(size), 0);
}
inline int open_tcp_socket() {
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // INVALID_SOCKET is mapped to -1, so callers test fd < 0 on both systems.
  return s == INVALID_SOCKET ? -1 : static_cast<int>(s);
}
#else
inline void close_socket(int fd) { ::close(fd); }
inline long send_bytes(int fd, const char *data, std::size_t size) {
  // MSG_NOSIGNAL makes a send to a peer that has already closed return an error instead of raising
  // SIGPIPE, which would end the whole test process.
  return ::send(fd, data, size, MSG_NOSIGNAL);
}
inline long receive_bytes(int fd, char *data, std::size_t size) {
  return ::recv(fd, data, size, 0);
}
inline int open_tcp_socket() { return ::socket(AF_INET, SOCK_STREAM, 0); }
#endif

// A connected socket to 127.0.0.1:port, or -1.
inline int connect_loopback(std::uint16_t port) {
  int fd = open_tcp_socket();
  if (fd < 0)
    return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  // The address is a constant literal, so the result of inet_pton is not checked.
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
#ifdef _WIN32
  const int connected =
      ::connect(static_cast<SOCKET>(fd), reinterpret_cast<sockaddr *>(&address), sizeof address);
#else
  const int connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
#endif
  if (connected == 0)
    return fd;
  // On a failed connect the socket is closed here, so a -1 result never leaks a handle.
  close_socket(fd);
  return -1;
}

// Everything the server writes on fd until it closes; closes fd.
inline std::string read_to_end(int fd) {
  std::string answer;
  char buffer[4096];
  // The loop stops on 0, an orderly close, and also on a negative error, so a broken connection
  // yields whatever arrived before the error.
  for (long got; (got = receive_bytes(fd, buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(got));
  close_socket(fd);
  return answer;
}

// Sends raw bytes to 127.0.0.1:port and answers everything the server writes before closing.
inline std::string exchange(std::uint16_t port, const std::string &raw) {
  int fd = connect_loopback(port);
  if (fd < 0)
    return "";
  // The result of the send is ignored; if it fails, the read below simply returns what the server
  // wrote, possibly nothing.
  send_bytes(fd, raw.data(), raw.size());
  return read_to_end(fd);
}

inline std::string http_body(const std::string &response) {
  // Everything after the first blank line. For example, "HTTP/1.1 200 OK\r\n\r\n{}" gives "{}". A
  // response with no header end gives "".
  std::size_t end = response.find("\r\n\r\n");
  return end == std::string::npos ? "" : response.substr(end + 4);
}

inline std::string post(const std::string &path, const std::string &body,
                        const std::string &token = "") {
  // HTTP/1.1 requires a Host header, so a placeholder one is always written.
  std::string raw = "POST " + path + " HTTP/1.1\r\nHost: t\r\n";
  if (!token.empty())
    raw += "Authorization: Bearer " + token + "\r\n";
  // Content-Length counts bytes of the body, so accented text is measured in its UTF-8 length.
  raw += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return raw;
}

} // namespace garolan::wifi::testing

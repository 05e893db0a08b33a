// Browser mode's bridge: the secret's one exchange, the checks every bridge request passes, and
// the command and file routes over the host's command registry.
#include "app/browser_bridge.hpp"

#include <array>
#include <span>

#include "base/constant_time.hpp"
#include "base/json.hpp"
#include "base/text.hpp"
#include "platform/platform.hpp"
#include "wifi/json.hpp"
#include "wifi/limits.hpp"

namespace garolan::bridge {
namespace {

// The page's side of the bridge. Served as a file of its own (the page's policy may refuse inline
// scripts); it runs before the application's module, which is deferred.
constexpr std::string_view bridge_script = R"js((() => {
  const appeler = async (chemin, corps, type) => {
    const reponse = await fetch(chemin, {
      method: 'POST',
      credentials: 'same-origin',
      headers: { 'Content-Type': type, 'X-Talvik-Pont': '1' },
      body: corps,
    });
    const texte = await reponse.text();
    if (reponse.ok) return texte;
    let erreur = 'Hôte injoignable (' + reponse.status + ')';
    try {
      const valeur = JSON.parse(texte);
      if (valeur && typeof valeur.erreur === 'string') erreur = valeur.erreur;
    } catch {}
    throw new Error(erreur);
  };
  window.talvikHost = Object.freeze({
    modeNavigateur: true,
    invoke: (commande, argsJson) =>
      appeler('/__hote/commande', JSON.stringify({ commande, arguments: argsJson }), 'application/json'),
    envoyerFichier: (argsJson, corps) =>
      appeler('/__hote/fichier?arguments=' + encodeURIComponent(argsJson), corps, 'application/octet-stream'),
  });
})();
)js";

// The same page answers a wrong secret, a wrong Host and a secret already spent, so it does not
// show which check failed.
constexpr std::string_view used_secret_page =
    "<!doctype html><html lang=\"fr\"><meta charset=\"utf-8\"><title>Lien déjà utilisé</title>"
    "<p>Ce lien d'ouverture a déjà servi ou n'est pas celui de ce lancement. Fermez cet onglet "
    "et relancez l'application pour en obtenir un nouveau.</p></html>";

// Two lowercase digits per byte, high nibble first: 0xA3 becomes "a3", so the text is always twice
// as long as the bytes.
std::string to_hex(std::span<const unsigned char> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

// 32 drawn bytes give 64 hex characters; if the secure source fails, the error is passed on rather
// than some other value being used.
Result<std::string> random_hex() {
  std::array<unsigned char, 32> bytes{};
  if (Status drawn = platform::secure_random(bytes); !drawn)
    return failure(drawn.error());
  return to_hex(bytes);
}

// The value of one parameter of a query string, percent-decoded; nothing when it is absent.
std::optional<std::string> query_value(std::string_view query, std::string_view name) {
  // Splits on '&' and compares the part before '='. The first pair with that name wins, so in
  // "jeton=a&jeton=b" only "a" is seen. A bare "jeton" with no '=' yields the decoding of an empty
  // value.
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // With no '&' left, the last pair has been taken and the loop ends on an empty query.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const std::size_t equals = pair.find('=');
    if (pair.substr(0, equals) != name)
      continue;
    return wifi::percent_decode(equals == std::string_view::npos ? std::string_view()
                                                                 : pair.substr(equals + 1));
  }
  return std::nullopt;
}

// The page's script shows the "erreur" field as its error message, and the HTTP status as a
// fallback when the body is not such JSON.
wifi::Response json_error(int status, std::string text) {
  return wifi::Response{status, "application/json; charset=utf-8",
                        wifi::to_json_text(Json{{"erreur", std::move(text)}})};
}

wifi::Response json_answer(std::string text) {
  return wifi::Response{200, "application/json; charset=utf-8", std::move(text)};
}

} // namespace

// Secret and session come from two separate draws; either failing fails the whole, so no settings
// leave here with an empty secret.
Result<BridgeSettings> make_settings(std::uint16_t port) {
  Result<std::string> secret = random_hex();
  if (!secret)
    return failure(secret.error());
  Result<std::string> session = random_hex();
  if (!session)
    return failure(session.error());
  return BridgeSettings{port, secret.value(), session.value()};
}

BrowserBridge::BrowserBridge(BridgeSettings settings, InvokeCommand invoke, ReceiveFile receive)
    : m_settings(std::move(settings)), m_invoke(std::move(invoke)), m_receive(std::move(receive)),
      m_origin("http://127.0.0.1:" + std::to_string(m_settings.port)),
      m_host("127.0.0.1:" + std::to_string(m_settings.port)) {}

std::string BrowserBridge::opening_address() const {
  return m_origin + "/?" + std::string(secret_parameter) + "=" + m_settings.secret;
}

// Walks the Cookie header pair by pair, trimming blanks. Any pair named talvik_pont whose value
// matches is enough: with "talvik_pont=x; talvik_pont=<session>", the second pair still grants the
// session. Values are compared in constant time.
bool BrowserBridge::has_session(const wifi::Request &request) const {
  std::string_view rest = request.cookie;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    std::string_view pair = trim_ascii_blanks(rest.substr(0, semicolon));
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos || pair.substr(0, equals) != cookie_name)
      continue;
    if (equal_constant_time(pair.substr(equals + 1), m_settings.session))
      return true;
  }
  return false;
}

// The Host header names this server by its loopback address: a name that a hostile site made
// resolve to 127.0.0.1 does not.
bool BrowserBridge::sent_here(const wifi::Request &request) const { return request.host == m_host; }

// Checks run in a fixed order (method, Host and Origin, bridge header, cookie), and the first
// failure's message is returned. Nothing returned means every check passed. answer and body_limit
// both rely on this.
std::optional<std::string> BrowserBridge::refusal(const wifi::Request &request) const {
  if (request.method != "POST")
    return "Requête refusée : méthode non admise.";
  if (!sent_here(request) || request.origin != m_origin)
    return "Requête refusée : elle ne vient pas de la page de l'application.";
  if (request.bridge_header != "1")
    return "Requête refusée : en-tête du pont absent.";
  if (!has_session(request))
    return "Requête refusée : session du navigateur absente ou expirée.";
  return std::nullopt;
}

// Short-circuit evaluation means m_exchanged is only set by a genuine request, so a wrong secret
// does not spend the right one. Because the flag is atomic, two genuine requests racing each other
// still give the cookie to one of them only.
wifi::Response BrowserBridge::exchange(const wifi::Request &request) const {
  const std::optional<std::string> secret = query_value(request.query, secret_parameter);
  const bool genuine = sent_here(request) && secret && !m_settings.secret.empty() &&
                       equal_constant_time(*secret, m_settings.secret);
  // Once only: a copy of the address (history, a shoulder) opens nothing after the first use.
  if (!genuine || m_exchanged.exchange(true))
    return wifi::Response{403, "text/html; charset=utf-8", std::string(used_secret_page)};
  // The 303 to "/" drops the secret from the address bar while the cookie is set.
  wifi::Response response{303, "text/plain", {}};
  response.headers.emplace_back("Location", "/");
  response.headers.emplace_back("Set-Cookie", std::string(cookie_name) + "=" + m_settings.session +
                                                  "; Path=/; HttpOnly; SameSite=Strict");
  return response;
}

// The body must be a JSON object whose "commande" and "arguments" are both strings. The arguments
// stay JSON text and reach the command unparsed. A failing command becomes a 400 carrying the
// command's own message.
wifi::Response BrowserBridge::run_command(const wifi::Request &request) const {
  Result<Json> body = wifi::parse_json(request.body);
  if (!body || !body.value().is_object())
    return json_error(400, "Commande illisible.");
  const Json &call = body.value();
  auto name = call.find("commande");
  auto arguments = call.find("arguments");
  if (name == call.end() || !name->is_string() || arguments == call.end() ||
      !arguments->is_string())
    return json_error(400, "Commande illisible : « commande » et « arguments » attendus.");
  Result<std::string> answer =
      m_invoke(name->get<std::string>(), arguments->get_ref<const std::string &>());
  if (!answer)
    return json_error(400, answer.error());
  return json_answer(answer.value());
}

// If the body is shorter than the declared length, the upload is refused instead of handing a
// truncated file to the save callback.
wifi::Response BrowserBridge::save_file(const wifi::Request &request) const {
  const std::optional<std::string> arguments = query_value(request.query, "arguments");
  if (!arguments)
    return json_error(400, "Fichier refusé : arguments absents.");
  if (request.body.size() != request.declared_length)
    return json_error(400, "Fichier incomplet : la transmission a été interrompue.");
  Result<std::string> saved = m_receive(*arguments, request.body);
  if (!saved)
    return json_error(400, saved.error());
  return json_answer(saved.value());
}

// A GET carrying the secret parameter goes to the exchange whatever its path. The script is served
// to GET or HEAD without checks. Only the command and file paths pass through refusal. Any other
// request, including a POST to the script path, returns nothing and falls to the static files.
std::optional<wifi::Response> BrowserBridge::answer(const wifi::Request &request) const {
  const bool reads = request.method == "GET" || request.method == "HEAD";
  // Only a navigation spends the secret; a HEAD probe of the address leaves it usable.
  if (request.method == "GET" && query_value(request.query, secret_parameter))
    return exchange(request);
  if (reads && request.path == script_path)
    return wifi::Response{200, "text/javascript; charset=utf-8", std::string(bridge_script)};
  const bool command = request.path == command_path;
  if (!command && request.path != file_path)
    return std::nullopt;
  if (std::optional<std::string> refused = refusal(request))
    return json_error(403, std::move(*refused));
  return command ? run_command(request) : save_file(request);
}

// The larger file limit is given only to a file request that already passes every bridge check;
// any other request keeps the ordinary limit.
std::uint64_t BrowserBridge::body_limit(const wifi::Request &request) const {
  if (request.path == file_path && !refusal(request))
    return wifi::limits::bridge_file_limit;
  return wifi::limits::body_limit;
}

// Both dispatchers are built once and captured by copy. They differ only in head_tags, which puts
// the bridge's script tag into served pages.
wifi::Dispatcher make_bridge_dispatcher(std::shared_ptr<const BrowserBridge> bridge,
                                        const assets::AssetStore &store,
                                        wifi::StaticOptions options) {
  wifi::StaticOptions with_script = options;
  with_script.head_tags = "<script src=\"" + std::string(script_path) + "\"></script>";
  wifi::Dispatcher plain = wifi::make_dispatcher(store, options);
  wifi::Dispatcher bridged = wifi::make_dispatcher(store, with_script);
  return [bridge, plain, bridged](const wifi::Request &request) -> std::optional<wifi::Response> {
    if (std::optional<wifi::Response> answered = bridge->answer(request))
      return answered;
    // Without the session cookie the page gets no script, so window.talvikHost stays undefined
    // there.
    return bridge->has_session(request) ? bridged(request) : plain(request);
  };
}

} // namespace garolan::bridge

// Browser mode's bridge to the host. The system browser is opened once on the loopback address with
// a one-time secret; that secret is exchanged for a session cookie (HttpOnly, SameSite=Strict), and
// the page served with the cookie defines window.talvikHost, whose commands and files come back to
// this process. A bridge request needs the cookie, the bridge's own header, the exact Origin and
// Host of this server; anything else is refused with 403 and runs nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/asset_store.hpp"
#include "base/result.hpp"
#include "wifi/http.hpp"
#include "wifi/server.hpp"
#include "wifi/static_files.hpp"

namespace garolan::bridge {

inline constexpr std::string_view cookie_name = "talvik_pont";
inline constexpr std::string_view secret_parameter = "jeton";
inline constexpr std::string_view header_name = "X-Talvik-Pont";
inline constexpr std::string_view command_path = "/__hote/commande";
inline constexpr std::string_view file_path = "/__hote/fichier";
inline constexpr std::string_view script_path = "/__hote/pont.js";

// A command's name and JSON arguments, answered with its JSON text (the window's bridge contract).
using InvokeCommand =
    std::function<Result<std::string>(std::string_view name, std::string_view args_json)>;
// A file's arguments (the save command's, without the content) and its bytes: the saved path.
using ReceiveFile =
    std::function<Result<std::string>(std::string_view args_json, std::string_view bytes)>;

struct BridgeSettings {
  std::uint16_t port = 0;
  std::string secret;  // carried once by the address the browser is opened on
  std::string session; // the cookie's value, given in exchange for the secret
};

// Fresh random secret and session value (hexadecimal), from the system's secure source.
Result<BridgeSettings> make_settings(std::uint16_t port);

class BrowserBridge {
public:
  BrowserBridge(BridgeSettings settings, InvokeCommand invoke, ReceiveFile receive);

  // The address to open in the browser, secret included.
  std::string opening_address() const;
  // The bridge's answer, or nothing when the request is left to the static files.
  std::optional<wifi::Response> answer(const wifi::Request &request) const;
  // A file sent by the page may be large; every other request keeps the Wi-Fi server's limit.
  std::uint64_t body_limit(const wifi::Request &request) const;
  // Whether the request carries this run's session cookie.
  bool has_session(const wifi::Request &request) const;

private:
  bool sent_here(const wifi::Request &request) const;
  std::optional<std::string> refusal(const wifi::Request &request) const;
  wifi::Response exchange(const wifi::Request &request) const;
  wifi::Response run_command(const wifi::Request &request) const;
  wifi::Response save_file(const wifi::Request &request) const;

  BridgeSettings m_settings;
  InvokeCommand m_invoke;
  ReceiveFile m_receive;
  std::string m_origin;
  std::string m_host;
  mutable std::atomic<bool> m_exchanged{false};
};

// The bridge first, then the static files; the index page of a page holding the session cookie
// carries the bridge's script.
wifi::Dispatcher make_bridge_dispatcher(std::shared_ptr<const BrowserBridge> bridge,
                                        const assets::AssetStore &store,
                                        wifi::StaticOptions options);

} // namespace garolan::bridge

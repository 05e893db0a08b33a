// The parts of one instance per data folder that are the same on every system: folders, the key
// and the application id.
#include "app/instance.hpp"

#include <span>
#include <system_error>

#include "app/config.hpp"
#include "app/identity.hpp"
#include "base/product.hpp"
#include "base/siphash.hpp"

namespace garolan::instance {
namespace {

// Fixed: the key only tells folders apart, it guards nothing.
constexpr SipKey folder_key_seed{0x67'61'72'6f'6c'61'6e'31, 0x64'6f'73'73'69'65'72'73};

std::string folder_text(const std::filesystem::path &folder) {
  return platform::path_to_utf8(folder);
}

// As canonical_folder, without creating the folder.
std::filesystem::path resolved_folder(const std::filesystem::path &folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error)
    absolute = folder;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  if (error)
    return absolute.lexically_normal();
  // "dir/" and "dir" are one folder.
  if (!canonical.has_filename() && canonical.has_parent_path() &&
      canonical != canonical.root_path())
    canonical = canonical.parent_path();
  return canonical;
}

} // namespace

std::filesystem::path canonical_folder(const std::filesystem::path &folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return resolved_folder(folder);
}

std::string folder_key(const std::filesystem::path &canonical) {
  const std::string text = folder_text(canonical);
  const auto bytes = std::span(reinterpret_cast<const unsigned char *>(text.data()), text.size());
  const std::uint64_t hash = siphash13(folder_key_seed, bytes);
  static constexpr char digits[] = "0123456789abcdef";
  std::string key(folder_key_digits, '0');
  for (std::size_t i = 0; i < folder_key_digits; ++i)
    key[folder_key_digits - 1 - i] = digits[(hash >> (4 * i)) & 0xf];
  return key;
}

std::string application_id(const std::filesystem::path &canonical,
                           const std::filesystem::path &default_canonical) {
  if (canonical == default_canonical)
    return product::package_id;
  return std::string(product::package_id) + ".d" + folder_key(canonical);
}

bool has_session_bus(const platform::Environment &environment) {
  if (environment.value("DBUS_SESSION_BUS_ADDRESS"))
    return true;
  auto runtime = environment.value("XDG_RUNTIME_DIR");
  if (!runtime)
    return false;
  std::error_code error;
  return std::filesystem::is_socket(std::filesystem::path(*runtime) / "bus", error);
}

void prepare_window(window::WindowOptions &options, const platform::Environment &environment) {
  if (options.automation)
    return;
  // Only the folder in use is created: a run on another folder leaves the default one alone.
  const std::filesystem::path folder =
      canonical_folder(options.data_dir.empty() ? default_data_folder(environment)
                                                : platform::path_from_utf8(options.data_dir));
  const std::filesystem::path default_folder = resolved_folder(default_data_folder(environment));
  if (has_session_bus(environment))
    options.application_id = application_id(folder, default_folder);
  options.claim_folder = [folder] { return claim_folder(folder); };
}

std::optional<std::string> claim_for_browser_mode(std::string data_dir, int port,
                                                  const platform::Environment &environment) {
  if (data_dir.empty())
    data_dir = environment.value(config::data_dir_override_env).value_or("");
  const std::filesystem::path folder = canonical_folder(
      data_dir.empty() ? default_data_folder(environment) : platform::path_from_utf8(data_dir));
  if (claim_folder(folder))
    return std::nullopt;
  const std::string address =
      std::string("http://") + config::browser_mode_address + ':' + std::to_string(port) + '/';
  // The browser that holds the running page's session gets it back; a failure to open changes
  // nothing, the address is printed anyway.
  if (platform::has_desktop_session(environment))
    (void)platform::open_link(address, environment);
  return std::string(identity::app_name) +
         " est déjà ouvert sur ce dossier de données : " + address;
}

} // namespace garolan::instance

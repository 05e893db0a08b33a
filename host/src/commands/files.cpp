// enregistrer_fichier_local: decodes a document sent by the UI and saves it under the user's
// documents folder, or in one folder below it; the same save for bytes the window received as a
// request body. Base64 both ways lives here too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/text.hpp"
#include "commands/args.hpp"
#include "commands/native.hpp"

namespace garolan::commands {
namespace {

constexpr const char *save_command = "enregistrer_fichier_local";
constexpr const char *default_file = "document-talvik.pdf";
constexpr const char *base64_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

bool skipped_in_base64(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Where a save goes. The sub folder is one path component at most; a name with nothing safe left in
// it names no sub folder rather than some other folder of the user's.
std::filesystem::path save_folder(std::string_view folder_name,
                                  const std::optional<std::string> &subfolder_name,
                                  const platform::Environment &environment) {
  std::filesystem::path folder = app_documents_folder(folder_name, environment);
  if (!subfolder_name || subfolder_name->empty())
    return folder;
  const std::string subfolder = safe_file_name(*subfolder_name, "");
  return subfolder.empty() ? folder : folder / subfolder;
}

// What the two ways of saving share once the bytes are known: folder, names, safe write, opener.
Result<Json> save_bytes(const std::filesystem::path &folder, const std::string &file_name,
                        std::string_view bytes, bool open_after,
                        const platform::Environment &environment) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    return failure("Création dossier impossible : " + error.message());

  const std::filesystem::path file = folder / safe_file_name(file_name, default_file);
  Status written = platform::write_file_safely(file, bytes);
  if (!written)
    return failure("Écriture fichier impossible : " + written.error());

  // The document is saved either way; an opener that fails to start changes nothing about that.
  if (open_after)
    (void)platform::open_file(file, environment);
  return Json(valid_utf8(platform::path_to_utf8(file)));
}

Result<Json> save_local_file(const Json &arguments, const platform::Environment &environment) {
  auto folder_name = args::text(arguments, save_command, "dossierApp");
  if (!folder_name)
    return failure(folder_name.error());
  auto file_name = args::text(arguments, save_command, "nomFichier");
  if (!file_name)
    return failure(file_name.error());
  auto content = args::text(arguments, save_command, "contenuBase64");
  if (!content)
    return failure(content.error());
  auto open_after = args::boolean(arguments, save_command, "ouvrirApres");
  if (!open_after)
    return failure(open_after.error());
  auto subfolder_name = args::optional_text(arguments, save_command, "sousDossier");
  if (!subfolder_name)
    return failure(subfolder_name.error());

  // Decoded before anything touches the disk: bad content leaves no empty folder behind.
  auto bytes = decode_base64(content.value());
  if (!bytes)
    return failure(bytes.error());
  return save_bytes(save_folder(folder_name.value(), subfolder_name.value(), environment),
                    file_name.value(), bytes.value(), open_after.value(), environment);
}

} // namespace

std::filesystem::path app_documents_folder(std::string_view folder_name,
                                           const platform::Environment &environment) {
  std::filesystem::path folder =
      platform::documents_folder(environment) / safe_file_name(folder_name, default_app_folder);
  // The UI shows these paths to the user: a folder named relatively in the environment would mean
  // nothing there.
  std::error_code error;
  if (std::filesystem::path full = std::filesystem::absolute(folder, error); !error)
    return full;
  return folder;
}

std::string encode_base64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t present = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 3; ++i)
      group = group << 8 | (i < present ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    // n bytes fill n + 1 characters; "=" pads the group to four.
    for (std::size_t i = 0; i < 4; ++i)
      text.push_back(i <= present ? base64_alphabet[(group >> (18 - 6 * i)) & 0x3F] : '=');
  }
  return text;
}

Result<std::string> decode_base64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t pending = 0;
  int pending_bits = 0;
  for (char c : text) {
    if (skipped_in_base64(c))
      continue;
    if (c == '=')
      break;
    const int value = base64_value(c);
    if (value < 0)
      return failure("Caractère base64 invalide");
    pending = (pending << 6) | static_cast<std::uint32_t>(value);
    pending_bits += 6;
    if (pending_bits >= 8) {
      pending_bits -= 8;
      bytes.push_back(static_cast<char>((pending >> pending_bits) & 0xFF));
      pending &= (1u << pending_bits) - 1;
    }
  }
  return bytes;
}

Result<std::string> save_local_file_body(std::string_view args_json, std::string_view bytes,
                                         const platform::Environment &environment) {
  const Json arguments = Json::parse(args_json, nullptr, false);
  if (arguments.is_discarded() || !arguments.is_object())
    return failure(std::string("Arguments illisibles pour la commande ") + save_command);
  auto folder_name = args::text(arguments, save_command, "dossierApp");
  if (!folder_name)
    return failure(folder_name.error());
  auto file_name = args::text(arguments, save_command, "nomFichier");
  if (!file_name)
    return failure(file_name.error());
  auto open_after = args::boolean(arguments, save_command, "ouvrirApres");
  if (!open_after)
    return failure(open_after.error());
  auto subfolder_name = args::optional_text(arguments, save_command, "sousDossier");
  if (!subfolder_name)
    return failure(subfolder_name.error());
  Result<Json> saved =
      save_bytes(save_folder(folder_name.value(), subfolder_name.value(), environment),
                 file_name.value(), bytes, open_after.value(), environment);
  if (!saved)
    return failure(saved.error());
  return saved.value().dump();
}

Status register_file_commands(CommandRegistry &registry, const platform::Environment &environment) {
  return registry.add(save_command, [environment](const Json &arguments) {
    return save_local_file(arguments, environment);
  });
}

} // namespace garolan::commands

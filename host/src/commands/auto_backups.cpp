// lister_sauvegardes_auto, lire_sauvegarde_auto, supprimer_sauvegarde_auto: the UI writes each
// automatic backup into a folder of its own (enregistrer_fichier_local with sousDossier), reads it
// back to check it and deletes the oldest. Only names of the backups' own form are ever touched:
// whatever the UI sends, no other file of the user's can be read or deleted through these.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "base/text.hpp"
#include "commands/args.hpp"
#include "commands/native.hpp"
#include "wifi/limits.hpp"

namespace garolan::commands {
namespace {

namespace fs = std::filesystem;

constexpr const char *list_command = "lister_sauvegardes_auto";
constexpr const char *read_command = "lire_sauvegarde_auto";
constexpr const char *delete_command = "supprimer_sauvegarde_auto";
// The UI saves into the same folder by passing this name as sousDossier.
constexpr const char *auto_backup_folder = "Sauvegardes automatiques";
constexpr std::string_view name_prefix = "grl-sauvegarde-auto-";
constexpr std::string_view name_suffix = ".talvik.json";
// Two backups within one second get "-1", "-2"… before the extension.
constexpr std::size_t max_counter_digits = 3;
// Lower-case ASCII letters of the store's tag.
constexpr std::size_t store_tag_letters = 6;

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool take(std::string_view &text, std::string_view part) {
  if (!text.starts_with(part))
    return false;
  text.remove_prefix(part.size());
  return true;
}

std::size_t leading_digits(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && ascii_digit(text[count]))
    ++count;
  return count;
}

bool take_digits(std::string_view &text, std::size_t count) {
  if (leading_digits(text) < count)
    return false;
  text.remove_prefix(count);
  return true;
}

bool ascii_lower(char c) { return c >= 'a' && c <= 'z'; }

// The store's tag: letters only, so it can never be read as the date that follows.
bool take_store_tag(std::string_view &text) {
  if (text.empty() || !ascii_lower(text.front()))
    return true;
  std::size_t letters = 0;
  while (letters < text.size() && ascii_lower(text[letters]))
    ++letters;
  if (letters != store_tag_letters)
    return false;
  text.remove_prefix(letters);
  return take(text, "-");
}

// grl-sauvegarde-auto-[tag-]YYYYMMDD-HHMMSS[-N].talvik.json and nothing else: no separator, no
// "..", no drive, so the name stays one entry of the folder on every system. The tag names the
// store that wrote the file: several stores (data folders, the browser's) may share the folder.
bool auto_backup_name(std::string_view name) {
  if (!take(name, name_prefix) || !take_store_tag(name) || !take_digits(name, 8) ||
      !take(name, "-") || !take_digits(name, 6))
    return false;
  if (take(name, "-")) {
    const std::size_t counter = leading_digits(name);
    if (counter == 0 || counter > max_counter_digits)
      return false;
    name.remove_prefix(counter);
  }
  return name == name_suffix;
}

fs::path backup_folder(std::string_view folder_name, const platform::Environment &environment) {
  return app_documents_folder(folder_name, environment) / auto_backup_folder;
}

struct BackupFile {
  std::string name;
  fs::path path;
};

// The one backup a read or a delete names, once its name is known to be a backup's.
Result<BackupFile> named_backup(const Json &arguments, std::string_view command,
                                const platform::Environment &environment) {
  auto folder_name = args::text(arguments, command, "dossierApp");
  if (!folder_name)
    return failure(folder_name.error());
  auto file_name = args::text(arguments, command, "nomFichier");
  if (!file_name)
    return failure(file_name.error());
  if (!auto_backup_name(file_name.value()))
    return failure("Nom de sauvegarde automatique refusé : " + valid_utf8(file_name.value()));
  return BackupFile{file_name.value(),
                    backup_folder(folder_name.value(), environment) / file_name.value()};
}

// "2026-12-14T03:10:00Z": the UI compares and shows whole seconds.
std::string utc_text(fs::file_time_type time) {
  using namespace std::chrono;
  const auto instant = floor<seconds>(file_clock::to_sys(time));
  const auto day = floor<days>(instant);
  const year_month_day date(day);
  const hh_mm_ss clock(instant - day);
  std::array<char, 48> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%04d-%02u-%02uT%02d:%02d:%02dZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return buffer.data();
}

Result<Json> list_backups(const Json &arguments, const platform::Environment &environment) {
  auto folder_name = args::text(arguments, list_command, "dossierApp");
  if (!folder_name)
    return failure(folder_name.error());
  const fs::path folder = backup_folder(folder_name.value(), environment);
  Json answer = {{"dossier", valid_utf8(platform::path_to_utf8(folder))},
                 {"fichiers", Json::array()}};

  // Listing only looks: before the first backup the folder does not exist, and stays so.
  std::error_code error;
  if (fs::status(folder, error).type() == fs::file_type::not_found)
    return answer;

  std::map<std::string, Json> found; // by name, the order the UI prunes in
  fs::directory_iterator entry(folder, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string name = platform::path_to_utf8(entry->path().filename());
    if (!auto_backup_name(name))
      continue;
    // A link could lead anywhere; only the folder's own files are backups the UI may prune.
    std::error_code entry_error;
    if (entry->symlink_status(entry_error).type() != fs::file_type::regular)
      continue;
    const std::uintmax_t size = entry->file_size(entry_error);
    if (entry_error)
      continue;
    const fs::file_time_type modified = entry->last_write_time(entry_error);
    // Gone since the folder was read (a delete at the same moment): not a backup any more.
    if (entry_error)
      continue;
    found[name] = {{"nom", name}, {"taille", size}, {"modifie", utc_text(modified)}};
  }
  if (error)
    return failure("Lecture dossier impossible : " + error.message());
  for (auto &[name, file] : found)
    answer["fichiers"].push_back(std::move(file));
  return answer;
}

Result<Json> read_backup(const Json &arguments, const platform::Environment &environment) {
  auto backup = named_backup(arguments, read_command, environment);
  if (!backup)
    return failure(backup.error());
  const auto &[name, file] = backup.value();

  std::error_code error;
  const fs::file_status status = fs::symlink_status(file, error);
  if (status.type() == fs::file_type::not_found)
    return failure("Sauvegarde automatique introuvable : " + name);
  if (error)
    return failure("Lecture sauvegarde automatique impossible : " + error.message());
  // What the list leaves out (links, folders) is no backup to check either.
  if (status.type() != fs::file_type::regular)
    return failure("Sauvegarde automatique illisible : " + name + " n'est pas un fichier");

  const std::uintmax_t size = fs::file_size(file, error);
  if (error)
    return failure("Lecture sauvegarde automatique impossible : " + error.message());
  if (size > wifi::limits::auto_backup_read_limit)
    return failure("Sauvegarde automatique trop volumineuse : " + name + " (" +
                   std::to_string(size) + " octets, " +
                   std::to_string(wifi::limits::auto_backup_read_limit) + " au plus)");

  std::ifstream stream(file, std::ios::binary);
  if (!stream)
    return failure("Lecture sauvegarde automatique impossible : " + name);
  // Never more than the size that passed the limit, even if the file grew since.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (stream.bad())
    return failure("Lecture sauvegarde automatique impossible : " + name);
  bytes.resize(static_cast<std::size_t>(stream.gcount()));
  return Json(encode_base64(bytes));
}

Result<Json> delete_backup(const Json &arguments, const platform::Environment &environment) {
  auto backup = named_backup(arguments, delete_command, environment);
  if (!backup)
    return failure(backup.error());
  const auto &[name, file] = backup.value();

  std::error_code error;
  const fs::file_status status = fs::symlink_status(file, error);
  if (status.type() == fs::file_type::not_found)
    return Json(false);
  if (error)
    return failure("Suppression sauvegarde automatique impossible : " + error.message());
  // A folder of that name is no backup, and remove() would take it when empty.
  if (status.type() == fs::file_type::directory)
    return failure("Suppression sauvegarde automatique impossible : " + name +
                   " n'est pas un fichier");
  // remove() takes the entry itself: a link goes, what it points to stays.
  const bool removed = fs::remove(file, error);
  if (error)
    return failure("Suppression sauvegarde automatique impossible : " + error.message());
  return Json(removed);
}

} // namespace

Status register_auto_backup_commands(CommandRegistry &registry,
                                     const platform::Environment &environment) {
  if (Status added = registry.add(
          list_command,
          [environment](const Json &arguments) { return list_backups(arguments, environment); });
      !added)
    return added;
  if (Status added = registry.add(
          read_command,
          [environment](const Json &arguments) { return read_backup(arguments, environment); });
      !added)
    return added;
  return registry.add(delete_command, [environment](const Json &arguments) {
    return delete_backup(arguments, environment);
  });
}

} // namespace garolan::commands

// The six Wi-Fi commands of the bridge: start, stop and status of the server; publication of a
// snapshot, take of the collaborators' mutations, revocation of a session. JSON answers travel
// as text, as the UI expects them.
#include "commands/wifi_commands.hpp"

#include "commands/args.hpp"
#include "wifi/json.hpp"

namespace garolan::commands {
namespace {

using wifi::WifiShared;

Json as_text(const Json &value) { return Json(wifi::to_json_text(value)); }

Result<Json> start(WifiShared &shared, const Json &arguments) {
  constexpr const char *name = "demarrer_serveur_wifi";
  auto port = args::whole(arguments, name, "port", 0, 65535);
  if (!port)
    return failure(port.error());
  auto snapshot = args::text(arguments, name, "snapshotJson");
  if (!snapshot)
    return failure(snapshot.error());
  Result<Json> status =
      wifi::start_server(shared, static_cast<std::uint16_t>(port.value()), snapshot.value());
  if (!status)
    return failure(status.error());
  return as_text(status.value());
}

Result<Json> publish(WifiShared &shared, const Json &arguments) {
  auto text = args::text(arguments, "maj_snapshot_wifi", "snapshotJson");
  if (!text)
    return failure(text.error());
  Result<Json> snapshot = wifi::parse_json(text.value());
  if (!snapshot)
    return failure("Snapshot JSON invalide : " + snapshot.error());
  std::scoped_lock lock(shared.mutex);
  wifi::publish_snapshot(shared.runtime, std::move(snapshot).value());
  Json answer = Json::object();
  answer["ok"] = true;
  answer["revision"] = shared.runtime.revision;
  return as_text(answer);
}

Result<Json> take(WifiShared &shared) {
  Json taken;
  {
    std::scoped_lock lock(shared.mutex);
    taken = wifi::take_mutations(shared.runtime, shared.clock());
  }
  // Two seconds of a busy team's mutations make a large text: written out after the lock.
  return as_text(taken);
}

Result<Json> revoke(WifiShared &shared, const Json &arguments) {
  auto token = args::text(arguments, "revoquer_session_wifi", "token");
  if (!token)
    return failure(token.error());
  wifi::SaveTicket saved;
  {
    std::scoped_lock lock(shared.mutex);
    saved = wifi::revoke_session(shared.runtime, token.value());
  }
  // The owner is told once the revocation is on disk, where a restart finds it. The command never
  // fails: a write error leaves the revocation in memory, as before any state file.
  (void)wifi::wait_for_state_file(shared.runtime, saved);
  return Json(nullptr);
}

} // namespace

Status register_wifi_commands(CommandRegistry &registry, WifiShared &shared) {
  const std::pair<const char *, CommandHandler> commands[] = {
      {"demarrer_serveur_wifi", [&shared](const Json &a) { return start(shared, a); }},
      {"arreter_serveur_wifi",
       [&shared](const Json &) -> Result<Json> {
         wifi::stop_server(shared);
         return Json(nullptr);
       }},
      {"etat_serveur_wifi",
       [&shared](const Json &) -> Result<Json> { return as_text(wifi::server_status(shared)); }},
      {"maj_snapshot_wifi", [&shared](const Json &a) { return publish(shared, a); }},
      {"tirer_mutations_wifi", [&shared](const Json &) { return take(shared); }},
      {"revoquer_session_wifi", [&shared](const Json &a) { return revoke(shared, a); }},
  };
  for (const auto &[name, handler] : commands) {
    if (Status added = registry.add(name, handler); !added)
      return added;
  }
  return success();
}

} // namespace garolan::commands

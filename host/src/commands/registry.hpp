// Named native commands the user interface may call: registration (names are unique) and dispatch.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"

namespace garolan::commands {

// A command takes its named arguments and answers one JSON value or one error text.
using CommandHandler = std::function<Result<Json>(const Json &args)>;

class CommandRegistry {
public:
  // Refuses a second command of the same name: two handlers for one name would be a build fault.
  Status add(std::string name, CommandHandler handler);
  bool contains(std::string_view name) const;

  // Runs a command from the bridge: arguments arrive as JSON text (an object), the answer is the
  // JSON text of the result. Unknown commands and unreadable arguments fail with a message.
  Result<std::string> invoke(std::string_view name, std::string_view args_json) const;

private:
  std::map<std::string, CommandHandler, std::less<>> m_commands;
};

} // namespace garolan::commands

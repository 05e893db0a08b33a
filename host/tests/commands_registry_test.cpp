// Command registry and argument reading: unique names, JSON text both ways, argument errors.
#include <gtest/gtest.h>

#include "commands/args.hpp"
#include "commands/registry.hpp"

namespace garolan::commands {
namespace {

// Builds a registry whose only command, echo, reads texte, then drapeau, then port, stopping at
// the first argument that fails. That order is why each ArgumentErrors case reports only one
// argument.
CommandRegistry echo_registry() {
  CommandRegistry registry;
  EXPECT_TRUE(registry.add("echo", [](const Json &args) -> Result<Json> {
    auto text = args::text(args, "echo", "texte");
    if (!text)
      return Error{text.error()};
    auto flag = args::boolean(args, "echo", "drapeau");
    if (!flag)
      return Error{flag.error()};
    // port must be a whole number from 0 to 65535 inclusive. The cases 65536, -1, 1.5 and the
    // string "80" all get the same entier attendu message.
    auto port = args::whole(args, "echo", "port", 0, 65535);
    if (!port)
      return Error{port.error()};
    // The expected answer lists texte, drapeau, port as built here, not the order the request sent
    // them, which had port first.
    return Json{{"texte", text.value()}, {"drapeau", flag.value()}, {"port", port.value()}};
  }));
  return registry;
}

TEST(CommandRegistry, RefusesDuplicateNames) {
  CommandRegistry registry;
  auto noop = [](const Json &) -> Result<Json> { return Json(nullptr); };
  EXPECT_TRUE(registry.add("a", noop));
  // A second add under the same name returns a failed Status. The first registration stays, as
  // contains confirms.
  Status again = registry.add("a", noop);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "Commande déjà enregistrée : a");
  EXPECT_TRUE(registry.contains("a"));
}

TEST(CommandRegistry, InvokeAnswersJsonTextKeepingKeyOrder) {
  auto registry = echo_registry();
  auto answer = registry.invoke("echo", R"({"port":8,"texte":"é","drapeau":true})");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer.value(), R"({"texte":"é","drapeau":true,"port":8})");
}

TEST(CommandRegistry, ArgumentErrors) {
  auto registry = echo_registry();
  // A JSON array and truncated text both give the unreadable-arguments message, not a
  // missing-argument one.
  const std::pair<const char *, const char *> cases[] = {
      {R"({"drapeau":true,"port":1})", "Argument manquant pour la commande echo : texte"},
      {R"({"texte":1,"drapeau":true,"port":1})",
       "Argument invalide pour la commande echo : texte (texte attendu)"},
      {R"({"texte":"a","drapeau":"oui","port":1})",
       "Argument invalide pour la commande echo : drapeau (booléen attendu)"},
      {R"({"texte":"a","drapeau":true,"port":1.5})",
       "Argument invalide pour la commande echo : port (entier attendu)"},
      {R"({"texte":"a","drapeau":true,"port":65536})",
       "Argument invalide pour la commande echo : port (entier attendu)"},
      {R"({"texte":"a","drapeau":true,"port":-1})",
       "Argument invalide pour la commande echo : port (entier attendu)"},
      {R"({"texte":"a","drapeau":true,"port":"80"})",
       "Argument invalide pour la commande echo : port (entier attendu)"},
      {R"([1,2])", "Arguments illisibles pour la commande echo"},
      {R"({"texte":)", "Arguments illisibles pour la commande echo"},
  };
  for (const auto &[json, message] : cases) {
    auto answer = registry.invoke("echo", json);
    ASSERT_FALSE(answer) << json;
    EXPECT_EQ(answer.error(), message) << json;
  }
  // An unknown name fails before any argument is read, so even an empty object gives the
  // unknown-command message.
  auto unknown = registry.invoke("inconnue", "{}");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(), "Commande inconnue : inconnue");
}

} // namespace
} // namespace garolan::commands

// Windows has no embedded web view in this program: the UI runs in the system's own browser
// (browser mode), so there is no window to run.
#include "window/window.hpp"

namespace garolan::window {

bool has_embedded_window() { return false; }

Status run(const WindowOptions &, CommandInvoker, FileReceiver, const assets::AssetStore &) {
  return failure("pas de fenêtre intégrée sous Windows : l'interface s'ouvre dans le navigateur");
}

} // namespace garolan::window

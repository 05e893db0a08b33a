// Built-in configuration values of the start sequence: the window's data folder override and the
// browser mode's address.
#pragma once

namespace garolan::config {

// Overrides the web view's data folder (tests use a temporary one).
inline constexpr const char *data_dir_override_env = "GAROLAN_DATA_DIR";

// Load benchmark only, read by the headless Wi-Fi server alone: "1" answers mutations before the
// state file is written (the former asynchronous writer), to compare with the durable answers.
inline constexpr const char *bench_deferred_write_env = "GAROLAN_BANC_ECRITURE_DIFFEREE";

// Browser mode: loopback only, default port outside the Wi-Fi server's range.
inline constexpr const char *browser_mode_address = "127.0.0.1";
inline constexpr int browser_mode_default_port = 47850;

} // namespace garolan::config

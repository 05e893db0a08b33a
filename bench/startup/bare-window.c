// Bare WebKitGTK window, the yardstick of the start-up bench: the shell the application stands
// on (GtkApplication, one 1200×800 window, one web view with its own network session, no GPU
// compositing) showing a one-line page, then the page's paint and load times as one JSON line,
// the same line `garolan --chronometre` prints. Usage: bare-window DATA_FOLDER
#include <string.h>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

static const char page[] = "<!doctype html><p>ok</p>";

// Null until the load event has ended.
static const char timing_script[] = "(() => {\n"
  "  const paint = performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint');\n"
  "  const nav = performance.getEntriesByType('navigation')[0];\n"
  "  if (!nav || !(nav.loadEventEnd > 0)) return null;\n"
  "  return JSON.stringify({ timeOrigin: performance.timeOrigin,\n"
  "    firstPaint: paint ? paint.startTime : null, loadEventEnd: nav.loadEventEnd });\n"
  "})()";

static const char *data_folder;
static int polls_left = 250; // 20 ms apart: 5 s

// The page comes through a custom scheme answered in this process, as the application's does,
// so both pay the same request path; load_html would skip it and flatter the yardstick.
static void on_scheme_request(WebKitURISchemeRequest *request, gpointer unused) {
  (void)unused;
  GInputStream *stream = g_memory_input_stream_new_from_data(page, sizeof page - 1, NULL);
  webkit_uri_scheme_request_finish(request, stream, sizeof page - 1, "text/html");
  g_object_unref(stream);
}

static void poll_timing(gpointer view);

// Polls rather than waiting a fixed delay: the figures are the page's own, so the wait only
// decides when the line comes. With a tiny page the paint can follow the load event; the line
// waits for it too, and goes without it once the polls run out.
static void on_timing(GObject *view, GAsyncResult *result, gpointer unused) {
  (void)unused;
  JSCValue *value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, NULL);
  char *text = value != NULL && jsc_value_is_string(value) ? jsc_value_to_string(value) : NULL;
  --polls_left;
  if (text != NULL && (strstr(text, "\"firstPaint\":null") == NULL || polls_left <= 0))
    g_print("%s\n", text);
  else if (polls_left > 0)
    g_timeout_add_once(20, poll_timing, view);
  g_free(text);
  if (value != NULL) g_object_unref(value);
}

static void poll_timing(gpointer view) {
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), timing_script, -1, NULL, NULL, NULL, on_timing, NULL);
}

static void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer unused) {
  (void)unused;
  if (event == WEBKIT_LOAD_FINISHED) poll_timing(view);
}

static void on_activate(GtkApplication *app, gpointer unused) {
  (void)unused;
  char *data_dir = g_build_filename(data_folder, "donnees", NULL);
  char *cache_dir = g_build_filename(data_folder, "cache", NULL);
  WebKitNetworkSession *session = webkit_network_session_new(data_dir, cache_dir);
  g_free(data_dir);
  g_free(cache_dir);
  WebKitWebContext *context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bare", on_scheme_request, NULL, NULL);
  WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");

  WebKitSettings *settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  WebKitWebView *view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                     "network-session", session, "settings",
                                                     settings, NULL));
  g_object_unref(settings);
  g_object_unref(context);
  g_object_unref(session);

  GtkWidget *window = gtk_application_window_new(app);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
  webkit_web_view_load_uri(view, "bare://page/");
  gtk_window_present(GTK_WINDOW(window));
}

int main(int argc, char **argv) {
  if (argc != 2) {
    g_printerr("usage : bare-window DOSSIER_DE_DONNEES\n");
    return 2;
  }
  data_folder = argv[1];
  GtkApplication *app = gtk_application_new("com.talvik.garolan.bench", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), NULL);
  int status = g_application_run(G_APPLICATION(app), 1, argv);
  g_object_unref(app);
  return status;
}

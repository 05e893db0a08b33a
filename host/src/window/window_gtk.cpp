// GTK 4 / WebKitGTK 6 backend of the window: the talvik:// scheme on the embedded assets, the
// promise bridge for native commands (and for files sent as request bodies), persistent storage,
// printing, and optional WebDriver automation.
#include "window/window.hpp"

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "base/json.hpp"
#include "base/product.hpp"
#include "window/glib_ptr.hpp"

namespace garolan::window {
namespace {

constexpr const char *bridge_name = "talvikHost";

// Defines window.talvikHost.invoke(command, args) → Promise of the result's JSON text. Arguments
// travel as JSON text so the host sees keys in the order the page wrote them. envoyerFichier(args,
// blob) posts a file's bytes to the scheme with the run's token, kept in the closure; the fetch it
// uses is the one of the page's start, before any of the page's own scripts ran.
constexpr const char *bridge_script_head = R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.talvikHost;
  if (!channel) return;
  const post = window.fetch.bind(window);
  const token = ')JS";
constexpr const char *bridge_script_tail = R"JS(';
  const invoke = (command, args) => {
    if (typeof command !== 'string' || command === '')
      return Promise.reject(new Error('Commande invalide'));
    const argsJson = typeof args === 'string' ? args : JSON.stringify(args === undefined ? {} : args);
    return channel.postMessage(JSON.stringify({ commande: command, arguments: argsJson }));
  };
  const envoyerFichier = async (argsJson, corps) => {
    // Bytes, not the Blob: WebKitGTK 2.50 crashes reading a blob-backed body of a custom scheme.
    const octets = corps instanceof Blob ? await corps.arrayBuffer() : corps;
    const reponse = await post('talvik://app/__hote/enregistrer_fichier_local', {
      method: 'POST', body: octets,
      headers: { 'X-Talvik-Jeton': token, 'X-Talvik-Arguments': encodeURIComponent(argsJson) },
    });
    const texte = await reponse.text();
    if (!reponse.ok) throw new Error(texte);
    return texte;
  };
  Object.defineProperty(window, 'talvikHost', {
    value: Object.freeze({ invoke, envoyerFichier }), writable: false, configurable: false,
    enumerable: false,
  });
})();)JS";

struct App {
  CommandInvoker invoke;
  FileReceiver receive_file;
  // Per-run secret of the file endpoint, known only to the bridge script of the app's pages.
  std::string file_token;
  const assets::AssetStore *store = nullptr;
  WindowOptions options;
  // Declared in this order so that they are released application first, then context, session.
  GObjectPtr<WebKitNetworkSession> session;
  GObjectPtr<WebKitWebContext> context;
  GObjectPtr<GtkApplication> gtk_app;
  WebKitWebView *view = nullptr; // owned by the window
  GtkWindow *window = nullptr;   // owned by the application
  // Closing: the page is asked once to finish its work (the automatic backup); the window closes
  // when it answers or when the wait ends, whichever comes first.
  bool close_allowed = false;
  bool close_asked = false;
  guint close_timer = 0;
  GObjectPtr<GCancellable> close_call;
};

std::string storage_folder(const WindowOptions &options) {
  if (!options.data_dir.empty())
    return options.data_dir;
  return (std::filesystem::path(g_get_user_data_dir()) / storage_folder_name).string();
}

bool is_app_uri(const char *uri) { return uri != nullptr && g_str_has_prefix(uri, origin); }

// --- talvik:// scheme --------------------------------------------------------------------------

void finish(WebKitURISchemeRequest *request, int status, const char *reason,
            std::string_view content_type, std::string body) {
  auto holder = std::make_unique<std::string>(std::move(body));
  const std::string *text = holder.get();
  // The bytes own the text from here on; their free function deletes it.
  BytesPtr bytes(g_bytes_new_with_free_func(
      text->data(), text->size(), [](gpointer data) { delete static_cast<std::string *>(data); },
      holder.release()));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(
      stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
  const std::string type(content_type);
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  // The content-type setter alone does not create a header: every response carries its own.
  // The response takes the headers over.
  SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", content_security_policy);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// --- files sent as request bodies
// -----------------------------------------------------------------

constexpr const char *text_type = "text/plain; charset=utf-8";
constexpr gsize body_read_bytes = gsize{1} << 20;

std::string random_token() {
  // 32 bytes from the system's random source (getrandom on Linux).
  std::random_device source;
  constexpr char digits[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) {
    const unsigned byte = source() & 0xFFu;
    token.push_back(digits[byte >> 4]);
    token.push_back(digits[byte & 0xFu]);
  }
  return token;
}

// Constant time in the content of the texts: the token is never guessed a character at a time.
bool same_secret(std::string_view given, std::string_view expected) {
  if (given.size() != expected.size())
    return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return difference == 0;
}

struct FileUpload {
  GObjectPtr<WebKitURISchemeRequest> request;
  GObjectPtr<GInputStream> body;
  FileReceiver receive;
  std::string args;
  std::string bytes;
  Result<std::string> outcome;
};

gboolean answer_upload(gpointer data) {
  std::unique_ptr<FileUpload> upload(static_cast<FileUpload *>(data));
  if (upload->outcome)
    finish(upload->request.get(), 200, "OK", "application/json; charset=utf-8",
           std::move(upload->outcome.value()));
  else
    finish(upload->request.get(), 500, "Internal Server Error", text_type, upload->outcome.error());
  return G_SOURCE_REMOVE;
}

// The disk write may take a while for a large file: beside the UI thread, answered on it.
void save_upload(std::unique_ptr<FileUpload> upload) {
  std::thread([upload = std::move(upload)]() mutable {
    upload->outcome = upload->receive(upload->args, upload->bytes);
    upload->bytes = std::string();
    // Handed over to the main loop; answer_upload takes it back.
    g_idle_add(answer_upload, upload.release());
  }).detach();
}

void read_body(std::unique_ptr<FileUpload> upload);

void on_body_read(GObject *source, GAsyncResult *result, gpointer data) {
  std::unique_ptr<FileUpload> upload(static_cast<FileUpload *>(data));
  GError *error = nullptr;
  const BytesPtr chunk(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error));
  if (!chunk) {
    const std::string reason = error != nullptr ? error->message : "raison inconnue";
    g_clear_error(&error);
    finish(upload->request.get(), 500, "Internal Server Error", text_type,
           "Lecture du fichier impossible : " + reason);
    return;
  }
  gsize size = 0;
  const auto *bytes = static_cast<const char *>(g_bytes_get_data(chunk.get(), &size));
  if (size == 0) {
    save_upload(std::move(upload));
    return;
  }
  if (upload->bytes.size() + size > max_file_body_bytes) {
    finish(upload->request.get(), 413, "Content Too Large", text_type, "Fichier trop volumineux");
    return;
  }
  upload->bytes.append(bytes, size);
  read_body(std::move(upload));
}

void read_body(std::unique_ptr<FileUpload> upload) {
  GInputStream *stream = upload->body.get();
  // Handed over to GIO; on_body_read takes it back.
  g_input_stream_read_bytes_async(stream, body_read_bytes, G_PRIORITY_DEFAULT, nullptr,
                                  on_body_read, upload.release());
}

// Only a POST from the window's own view, showing the app, with the run's token is taken.
void receive_file_body(App *app, WebKitURISchemeRequest *request) {
  if (g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "POST") != 0) {
    finish(request, 405, "Method Not Allowed", text_type, "Méthode refusée");
    return;
  }
  SoupMessageHeaders *headers = webkit_uri_scheme_request_get_http_headers(request);
  const char *token =
      headers != nullptr ? soup_message_headers_get_one(headers, file_token_header) : nullptr;
  if (webkit_uri_scheme_request_get_web_view(request) != app->view ||
      !is_app_uri(webkit_web_view_get_uri(app->view)) || token == nullptr ||
      !same_secret(token, app->file_token)) {
    finish(request, 403, "Forbidden", text_type, "Origine non autorisée");
    return;
  }
  const char *encoded = soup_message_headers_get_one(headers, file_arguments_header);
  const CharsPtr args(encoded != nullptr ? g_uri_unescape_string(encoded, nullptr) : nullptr);
  if (!args) {
    finish(request, 400, "Bad Request", text_type, "Arguments absents");
    return;
  }
  const goffset declared = soup_message_headers_get_content_length(headers);
  if (declared > 0 && static_cast<std::size_t>(declared) > max_file_body_bytes) {
    finish(request, 413, "Content Too Large", text_type, "Fichier trop volumineux");
    return;
  }
  GObjectPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
  if (!body) {
    finish(request, 400, "Bad Request", text_type, "Contenu absent");
    return;
  }
  auto upload = std::make_unique<FileUpload>(
      FileUpload{add_ref(request), std::move(body), app->receive_file, args.get(), {}, Error{}});
  if (declared > 0)
    upload->bytes.reserve(static_cast<std::size_t>(declared));
  read_body(std::move(upload));
}

void on_scheme_request(WebKitURISchemeRequest *request, gpointer data) {
  auto *app = static_cast<App *>(data);
  const char *uri = webkit_uri_scheme_request_get_uri(request);
  if (!is_app_uri(uri)) {
    finish(request, 404, "Not Found", "text/plain; charset=utf-8", "Introuvable");
    return;
  }
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path == file_body_path) {
    receive_file_body(app, request);
    return;
  }
  if (path.empty() || path == "/")
    path = start_page;
  std::optional<assets::Asset> asset = app->store->find(path);
  if (!asset || path.find("..") != std::string::npos) {
    finish(request, 404, "Not Found", "text/plain; charset=utf-8", "Introuvable");
    return;
  }
  finish(request, 200, "OK", asset->content_type, std::move(asset->bytes));
}

// --- printing --------------------------------------------------------------------------------

// The page asks for its print copy to be printed; printing needs the view, so it is served here on
// the UI thread rather than by the command registry. The answer comes once the job is done (true)
// or the person cancelled the dialog (false): the page keeps its print copy until then.
constexpr const char *print_command = "imprimer_page";

struct PrintJob {
  // Declared in this order so that the reply is released before its context.
  GObjectPtr<JSCContext> js;
  ReplyPtr reply;
  App *app = nullptr;
  bool landscape = false;
  GObjectPtr<WebKitPrintOperation> operation;
  std::string error;
};

void answer_print(std::unique_ptr<PrintJob> job, const char *json) {
  if (!job->error.empty()) {
    const std::string message = "Impression impossible : " + job->error;
    webkit_script_message_reply_return_error_message(job->reply.get(), message.c_str());
    return;
  }
  const GObjectPtr<JSCValue> value(jsc_value_new_string(job->js.get(), json));
  webkit_script_message_reply_return_value(job->reply.get(), value.get());
}

void on_print_failed(WebKitPrintOperation *, GError *error, gpointer data) {
  static_cast<PrintJob *>(data)->error = error != nullptr ? error->message : "raison inconnue";
}

void on_print_finished(WebKitPrintOperation *, gpointer data) {
  // The operation emitting this keeps itself alive until the emission ends.
  answer_print(std::unique_ptr<PrintJob>(static_cast<PrintJob *>(data)), "true");
}

// With a print file (tests): A4 straight to that PDF through GTK's file printer, no dialog, so what
// the paper would get can be read back. The printer's name is GTK's own, in the user's language.
bool print_to_file(WebKitPrintOperation *operation, const std::string &path, std::string &error) {
  std::error_code fault;
  const std::filesystem::path file = std::filesystem::absolute(path, fault);
  const CharsPtr uri(fault ? nullptr : g_filename_to_uri(file.c_str(), nullptr, nullptr));
  if (!uri) {
    error = "chemin invalide " + path;
    return false;
  }
  const GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
  gtk_print_settings_set_printer(settings.get(), g_dgettext("gtk40", "Print to File"));
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
  webkit_print_operation_set_print_settings(operation, settings.get());
  webkit_print_operation_print(operation);
  return true;
}

gboolean start_print(gpointer data) {
  std::unique_ptr<PrintJob> job(static_cast<PrintJob *>(data));
  App *app = job->app;
  job->operation.reset(webkit_print_operation_new(app->view));
  WebKitPrintOperation *operation = job->operation.get();
  const PaperSizePtr a4(gtk_paper_size_new(GTK_PAPER_NAME_A4));
  const GObjectPtr<GtkPageSetup> page(gtk_page_setup_new());
  gtk_page_setup_set_paper_size(page.get(), a4.get());
  gtk_page_setup_set_orientation(page.get(), job->landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                            : GTK_PAGE_ORIENTATION_PORTRAIT);
  webkit_print_operation_set_page_setup(operation, page.get());

  if (!app->options.print_file.empty()) {
    if (!print_to_file(operation, app->options.print_file, job->error)) {
      answer_print(std::move(job), "false");
      return G_SOURCE_REMOVE;
    }
  } else {
    GtkRoot *root = gtk_widget_get_root(GTK_WIDGET(app->view));
    // Returns once the person closed the dialog; printing then goes on in the background.
    const WebKitPrintOperationResponse response = webkit_print_operation_run_dialog(
        operation, GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr);
    if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
      answer_print(std::move(job), "false");
      return G_SOURCE_REMOVE;
    }
  }
  g_signal_connect(operation, "failed", G_CALLBACK(on_print_failed), job.get());
  // on_print_finished takes the job back.
  g_signal_connect(operation, "finished", G_CALLBACK(on_print_finished), job.release());
  return G_SOURCE_REMOVE;
}

// Queued on the main loop: the dialog's own loop never runs inside the bridge's message handler.
void queue_print(App *app, const Json &args, GObjectPtr<JSCContext> js, ReplyPtr reply) {
  const bool landscape = args.is_object() && args.contains("orientation") &&
                         args["orientation"].is_string() && args["orientation"] == "landscape";
  auto job = std::make_unique<PrintJob>(
      PrintJob{std::move(js), std::move(reply), app, landscape, nullptr, {}});
  // Handed over to the main loop; start_print takes it back.
  g_idle_add(start_print, job.release());
}

// --- bridge ------------------------------------------------------------------------------------

struct PendingReply {
  // Declared in this order so that the reply is released before its context.
  GObjectPtr<JSCContext> js;
  ReplyPtr reply;
  Result<std::string> outcome;
};

gboolean deliver_reply(gpointer data) {
  std::unique_ptr<PendingReply> pending(static_cast<PendingReply *>(data));
  if (pending->outcome) {
    GObjectPtr<JSCValue> value(
        jsc_value_new_string(pending->js.get(), pending->outcome.value().c_str()));
    webkit_script_message_reply_return_value(pending->reply.get(), value.get());
  } else {
    webkit_script_message_reply_return_error_message(pending->reply.get(),
                                                     pending->outcome.error().c_str());
  }
  return G_SOURCE_REMOVE;
}

gboolean on_bridge_message(WebKitUserContentManager *, JSCValue *value,
                           WebKitScriptMessageReply *reply, gpointer data) {
  auto *app = static_cast<App *>(data);
  // Only the application's own pages may reach the host.
  if (!is_app_uri(webkit_web_view_get_uri(app->view))) {
    webkit_script_message_reply_return_error_message(reply, "Origine non autorisée");
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "Message du pont illisible");
    return TRUE;
  }
  const CharsPtr text(jsc_value_to_string(value));
  Json message = Json::parse(text.get(), nullptr, false);
  if (message.is_discarded() || !message.is_object() || !message.contains("commande") ||
      !message["commande"].is_string() || !message.contains("arguments") ||
      !message["arguments"].is_string()) {
    webkit_script_message_reply_return_error_message(reply, "Message du pont illisible");
    return TRUE;
  }
  if (message["commande"] == print_command) {
    queue_print(app, Json::parse(message["arguments"].get<std::string>(), nullptr, false),
                add_ref(jsc_value_get_context(value)),
                ReplyPtr(webkit_script_message_reply_ref(reply)));
    return TRUE;
  }
  auto pending = std::make_unique<PendingReply>(
      PendingReply{add_ref(jsc_value_get_context(value)),
                   ReplyPtr(webkit_script_message_reply_ref(reply)), Error{}});
  // Commands may block on the disk or a child process: they run beside the UI thread and the
  // answer comes back on it. The thread keeps its own copy of the invoker.
  std::thread([invoke = app->invoke, pending = std::move(pending),
               name = message["commande"].get<std::string>(),
               args = message["arguments"].get<std::string>()]() mutable {
    pending->outcome = invoke(name, args);
    // Handed over to the main loop; deliver_reply takes it back.
    g_idle_add(deliver_reply, pending.release());
  }).detach();
  return TRUE;
}

// --- navigation --------------------------------------------------------------------------------

// The window shows the application and nothing else: other addresses never load in it.
gboolean on_decide_policy(WebKitWebView *, WebKitPolicyDecision *decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  bool allowed = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                 (is_app_uri(uri) || g_strcmp0(uri, "about:blank") == 0);
  if (allowed)
    webkit_policy_decision_use(decision);
  else
    webkit_policy_decision_ignore(decision);
  return TRUE;
}

// --- start-up timing (--chronometre) -----------------------------------------------------------

// The figures are asked for this often until they are complete.
constexpr guint timing_poll_ms = 50;
// How long after the load finished the UI's first-screen mark is waited for; past it the line is
// printed with firstScreen null.
constexpr gint64 first_screen_wait_us = 5 * G_USEC_PER_SEC;

// An arrow function; ask_timing appends the call with `late`. It answers the JSON line once the
// load event has ended and, unless late, the UI has set its first-screen mark; null until then.
// The mark name is the UI's.
constexpr const char *timing_function = R"JS(((late) => {
  const paint = performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint');
  const nav = performance.getEntriesByType('navigation')[0];
  const mark = performance.getEntriesByName('talvik-premier-ecran', 'mark')[0];
  const loaded = nav ? nav.loadEventEnd > 0 : document.readyState === 'complete';
  if (!loaded || (!mark && !late)) return null;
  return JSON.stringify({ timeOrigin: performance.timeOrigin,
    firstPaint: paint ? paint.startTime : null, loadEventEnd: nav ? nav.loadEventEnd : null,
    firstScreen: mark ? mark.startTime : null });
}))JS";

struct TimingProbe {
  GObjectPtr<WebKitWebView> view;
  gint64 finished_at; // monotonic clock, µs
};

void ask_timing(std::unique_ptr<TimingProbe> probe);

void ask_timing_later(std::unique_ptr<TimingProbe> probe) {
  // Handed over to the main loop; the callback takes it back.
  g_timeout_add_once(
      timing_poll_ms,
      [](gpointer data) {
        ask_timing(std::unique_ptr<TimingProbe>(static_cast<TimingProbe *>(data)));
      },
      probe.release());
}

void on_timing_answer(GObject *view, GAsyncResult *result, gpointer data) {
  std::unique_ptr<TimingProbe> probe(static_cast<TimingProbe *>(data));
  GObjectPtr<JSCValue> value(
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr));
  // The page went away or the script failed: no line, as for any unreadable figure.
  if (!value)
    return;
  if (!jsc_value_is_string(value.get())) {
    ask_timing_later(std::move(probe));
    return;
  }
  const CharsPtr text(jsc_value_to_string(value.get()));
  g_print("%s\n", text.get());
}

void ask_timing(std::unique_ptr<TimingProbe> probe) {
  const bool late = g_get_monotonic_time() - probe->finished_at >= first_screen_wait_us;
  const std::string script = std::string(timing_function) + (late ? "(true)" : "(false)");
  WebKitWebView *view = probe->view.get();
  // Handed over to WebKit; on_timing_answer takes it back.
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                      on_timing_answer, probe.release());
}

// The page's own paint, load and first-screen times once it is shown, for the start-up benchmark.
// The load event ends after load-changed FINISHED and the UI's first screen later still, so the
// figures are asked for until they are there.
void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED)
    return;
  ask_timing_later(
      std::make_unique<TimingProbe>(TimingProbe{add_ref(view), g_get_monotonic_time()}));
}

// --- closing -----------------------------------------------------------------------------------

// The page's hook before the window goes: it resolves once the page's work is saved. A page
// without the hook, or whose hook fails, lets the window close at once.
constexpr const char *before_close_function = R"JS(
  const hook = window.talvikAvantFermeture;
  if (typeof hook !== 'function') return null;
  try { await hook(); } catch (e) { }
  return null;)JS";

void close_now(App *app) {
  if (app->close_allowed || app->window == nullptr)
    return;
  app->close_allowed = true;
  if (app->close_timer != 0) {
    g_source_remove(app->close_timer);
    app->close_timer = 0;
  }
  if (app->close_call)
    g_cancellable_cancel(app->close_call.get());
  gtk_window_close(app->window);
}

void on_before_close_done(GObject *view, GAsyncResult *result, gpointer data) {
  GError *error = nullptr;
  GObjectPtr<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
  // Cancelled: the wait ended first and the window is already closing (App may be past its loop).
  const bool cancelled =
      error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  g_clear_error(&error);
  if (!cancelled)
    close_now(static_cast<App *>(data));
}

gboolean on_before_close_timeout(gpointer data) {
  auto *app = static_cast<App *>(data);
  app->close_timer = 0;
  close_now(app);
  return G_SOURCE_REMOVE;
}

// The person closes the window: the page finishes first, within before_close_limit_seconds.
gboolean on_close_request(GtkWindow *, gpointer data) {
  auto *app = static_cast<App *>(data);
  if (app->close_allowed || app->view == nullptr)
    return FALSE;
  if (app->close_asked)
    return TRUE;
  app->close_asked = true;
  app->close_call.reset(g_cancellable_new());
  app->close_timer =
      g_timeout_add_seconds(before_close_limit_seconds, on_before_close_timeout, app);
  webkit_web_view_call_async_javascript_function(app->view, before_close_function, -1, nullptr,
                                                 nullptr, nullptr, app->close_call.get(),
                                                 on_before_close_done, app);
  return TRUE;
}

// The page itself (window.close) or a WebDriver session asks the view to close: the window goes
// with it, else the process would outlive the session that started it.
void on_view_close(WebKitWebView *, gpointer data) {
  auto *app = static_cast<App *>(data);
  if (app->window == nullptr)
    return;
  app->close_allowed = true;
  if (app->close_call)
    g_cancellable_cancel(app->close_call.get());
  gtk_window_destroy(app->window);
}

// --- construction ------------------------------------------------------------------------------

void enable_storage_features(WebKitSettings *settings) {
  const FeatureListPtr features(webkit_settings_get_all_features());
  for (gsize i = 0; i < webkit_feature_list_get_length(features.get()); ++i) {
    WebKitFeature *feature = webkit_feature_list_get(features.get(), i);
    if (g_str_has_prefix(webkit_feature_get_identifier(feature), "StorageAPI"))
      webkit_settings_set_feature_enabled(settings, feature, TRUE);
  }
}

WebKitWebView *create_view(App &app) {
  const GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  const char *allow[] = {"talvik://app/*", nullptr};
  const std::string bridge_script =
      std::string(bridge_script_head) + app.file_token + bridge_script_tail;
  const UserScriptPtr script(
      webkit_user_script_new(bridge_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr));
  webkit_user_content_manager_add_script(content.get(), script.get());
  webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), bridge_name,
                                                                         nullptr);
  g_signal_connect(content.get(), "script-message-with-reply-received::talvikHost",
                   G_CALLBACK(on_bridge_message), &app);

  const GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
  // Forms and lists need no GPU compositing; skipping GL set-up starts the window about 0.25 s
  // sooner on machines without a usable GPU and avoids old drivers altogether.
  webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_developer_extras(settings.get(), app.options.automation);
  enable_storage_features(settings.get());

  // A widget: the window it is put in takes it over.
  auto *view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", app.context.get(), "network-session", app.session.get(),
      "user-content-manager", content.get(), "settings", settings.get(),
      "is-controlled-by-automation", app.options.automation ? TRUE : FALSE, nullptr));
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &app);
  return view;
}

WebKitWebView *on_automation_create_view(WebKitAutomationSession *, gpointer data) {
  return static_cast<App *>(data)->view;
}

void on_automation_started(WebKitWebContext *, WebKitAutomationSession *session, gpointer data) {
  const ApplicationInfoPtr info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), product::name);
  webkit_application_info_set_version(info.get(), product::version_major, product::version_minor,
                                      product::version_patch);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), data);
}

void on_activate(GtkApplication *gtk_app, gpointer data) {
  auto *app = static_cast<App *>(data);
  if (app->view != nullptr) {
    gtk_window_present(gtk_application_get_active_window(gtk_app));
    return;
  }
  const std::string folder = storage_folder(app->options);
  const std::string data_dir = folder + "/donnees";
  const std::string cache_dir = folder + "/cache";
  app->session.reset(webkit_network_session_new(data_dir.c_str(), cache_dir.c_str()));
  app->context.reset(webkit_web_context_new());
  WebKitWebContext *context = app->context.get();
  webkit_web_context_register_uri_scheme(context, scheme, on_scheme_request, app, nullptr);
  WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  if (app->options.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), app);
  }

  GtkWidget *window = gtk_application_window_new(gtk_app);
  gtk_widget_set_name(window, window_label);
  gtk_window_set_title(GTK_WINDOW(window), product::name);
  // The icon the desktop entry installs in the hicolor theme.
  gtk_window_set_icon_name(GTK_WINDOW(window), product::package_id);
  gtk_window_set_default_size(GTK_WINDOW(window), window_width, window_height);
  gtk_widget_set_size_request(window, window_min_width, window_min_height);

  app->view = create_view(*app);
  app->window = GTK_WINDOW(window);
  g_signal_connect(window, "close-request", G_CALLBACK(on_close_request), app);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget *, gpointer data) {
                     auto *owner = static_cast<App *>(data);
                     owner->window = nullptr;
                     owner->view = nullptr;
                     if (owner->close_timer != 0) {
                       g_source_remove(owner->close_timer);
                       owner->close_timer = 0;
                     }
                     // A page call still pending must not come back to a window that is gone.
                     if (owner->close_call)
                       g_cancellable_cancel(owner->close_call.get());
                   }),
                   app);
  g_signal_connect(app->view, "close", G_CALLBACK(on_view_close), app);
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(app->view));
  const std::string start = std::string(origin) + start_page;
  if (app->options.report_timing)
    g_signal_connect(app->view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  webkit_web_view_load_uri(app->view, start.c_str());
  gtk_window_present(GTK_WINDOW(window));
}

// Registers the application id: when another process holds it, the run that follows only asks
// that process to present its window (the activate it receives) and ends. The first process then
// claims the data folder.
Status claim_first_window(GtkApplication *gtk_app, const WindowOptions &options) {
  if (!options.application_id.empty()) {
    GError *error = nullptr;
    if (!g_application_register(G_APPLICATION(gtk_app), nullptr, &error)) {
      const std::string text = error != nullptr ? error->message : "";
      g_clear_error(&error);
      return failure("enregistrement de l'application sur le bus de session : " + text);
    }
    if (g_application_get_is_remote(G_APPLICATION(gtk_app))) {
      g_print("%s est déjà ouvert sur ce dossier de données : sa fenêtre passe au premier plan.\n",
              product::name);
      return success();
    }
  }
  if (options.claim_folder)
    return options.claim_folder();
  return success();
}

} // namespace

bool has_embedded_window() { return true; }

Status run(const WindowOptions &options, CommandInvoker invoke, FileReceiver receive_file,
           const assets::AssetStore &store) {
  if (!gtk_init_check())
    return failure("impossible d'ouvrir l'affichage graphique");
  App app;
  app.invoke = std::move(invoke);
  app.receive_file = std::move(receive_file);
  app.file_token = random_token();
  app.store = &store;
  app.options = options;
  const bool unique = !options.application_id.empty();
  app.gtk_app.reset(
      gtk_application_new(unique ? options.application_id.c_str() : product::package_id,
                          unique ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE));
  g_signal_connect(app.gtk_app.get(), "activate", G_CALLBACK(on_activate), &app);
  Status first = claim_first_window(app.gtk_app.get(), options);
  if (!first)
    return first;
  int status = g_application_run(G_APPLICATION(app.gtk_app.get()), 0, nullptr);
  if (status != 0)
    return failure("la boucle de la fenêtre s'est terminée avec le code " + std::to_string(status));
  return success();
}

} // namespace garolan::window

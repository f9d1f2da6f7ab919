// The window on Linux: GTK 3 with WebKitGTK (API 4.1). The front end is served
// under the custom scheme "vexa://app/"; the page calls the host through the
// script-message handler "vexa", whose reply settles the page's promise with
// the answer's JSON text.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/window_module.h"

namespace vexa::platform {

namespace {

constexpr const char* kScheme = "vexa";
constexpr const char* kStartUri = "vexa://app/";
constexpr std::string_view kOrigin = "vexa://app/";
constexpr const char* kBridgeName = "vexa";

// GLib objects released when the holder goes out of scope.
template <class T>
struct GFree {
  // Strings that GLib and JSC allocate must go back through g_free, not delete.
  void operator()(T* p) const { g_free(p); }
};
using GString_ = std::unique_ptr<gchar, GFree<gchar>>;

// build() hands this object's address to the signal handlers as user data, so the callbacks are
// static and the object must stay at one address while the main loop can still call them.
class Window final : public PageControl {
 public:
  explicit Window(const WindowOptions& options) : opts_(options) {}

  void build();

  void run_script(const std::string& body, std::function<void(bool, std::string)> done) override;
  void snapshot(const std::filesystem::path& png, std::function<void(bool)> done) override;
  // Destroying the window fires its "destroy" signal, which ends gtk_main and lets gtk_run_window
  // return. The web view inside goes with it, so this has to be the last call on the object.
  void close() override { gtk_widget_destroy(window_); }

 private:
  static void serve_file(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self);
  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self);

  // Held by reference, so the caller's options must outlive the window; gtk_run_window blocks
  // until the loop ends, which ensures that.
  const WindowOptions& opts_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool loaded_ = false;
};

// Same-origin pages, their blobs and blank frames; nothing from elsewhere.
bool own_origin(std::string_view uri) {
  return uri.starts_with(kOrigin) || uri.starts_with("blob:vexa://app/") || uri == "about:blank" ||
         uri == "about:srcdoc";
}

// Answers one request for the custom scheme. The start address has the path "/", so the options'
// files() must know that path as well as the named ones.
void Window::serve_file(WebKitURISchemeRequest* request, gpointer self) {
  const auto& opts = static_cast<Window*>(self)->opts_;
  const gchar* path = webkit_uri_scheme_request_get_path(request);
  const auto file = opts.files(path ? path : "/");
  if (!file) {
    GError* err = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such file in the bundle: %s", path);
    webkit_uri_scheme_request_finish_error(request, err);
    g_error_free(err);
    return;
  }
  // The response takes a bare MIME type; a "; charset=" parameter would not be understood.
  const std::string mime(file->mime.substr(0, file->mime.find(';')));
  // The stream reads the bytes in place and gets no destroy function, so the file's data must stay
  // valid until WebKit has finished reading it, which can be after this function returns.
  GInputStream* stream = g_memory_input_stream_new_from_data(file->data, static_cast<gssize>(file->size), nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(file->size));
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The request keeps its own reference to the response, and the response one to the stream, so
  // only the references created here are dropped.
  g_object_unref(response);
  g_object_unref(stream);
}

// Passes the page's message on as JSON text together with a callback for the answer. The callback
// may run after this handler has returned, so the reply and the script context are kept alive by
// extra references. It releases both, so it must be called exactly once, and on the UI thread,
// where the web view lives.
gboolean Window::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                            gpointer self) {
  // A value with no JSON form gives a null pointer here, which is passed on as "null".
  const GString_ json(jsc_value_to_json(value, 0));
  JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  webkit_script_message_reply_ref(reply);
  static_cast<Window*>(self)->opts_.on_message(json ? json.get() : "null", [reply, context](std::string answer) {
    // As text, which the page parses: handing over the parsed value made the
    // web view copy a long list object by object, 17 s for the large shop's
    // 150,000 sales against under 2 s for the text.
    JSCValue* result = jsc_value_new_string(context, answer.c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
    g_object_unref(context);
    webkit_script_message_reply_unref(reply);
  });
  return TRUE;  // answered, now or later
}

gboolean Window::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer) {
  // Response decisions keep WebKit's default handling. They also have to leave here because the
  // cast below is valid only for navigation and new-window decisions.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // No second window is ever opened, and no other origin is ever shown.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || uri == nullptr || !own_origin(uri)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// WebKit reports a finished load after a reload too; loaded_ lets on_loaded run for the first one
// only.
void Window::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* w = static_cast<Window*>(self);
  if (event != WEBKIT_LOAD_FINISHED || w->loaded_) return;
  w->loaded_ = true;
  if (w->opts_.on_loaded) w->opts_.on_loaded(*w);
}

void Window::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), self);
}

// WebKit asks here where to save. The options choose the path from the suggested name, or from an
// empty one if there is none.
gboolean Window::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self) {
  const auto path = static_cast<Window*>(self)->opts_.download_path(suggested ? suggested : "");
  // The destination is given as a file URI, which GLib builds from absolute paths only. For a
  // relative path it returns null, and FALSE leaves the choice to WebKit's default.
  const GString_ uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) return FALSE;
  // A file created meanwhile under the same name fails the download rather than being replaced.
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

// Order matters: the scheme, the download handler and the message handler are in place before the
// view loads its first page, which needs all of them. Widgets require GTK to be initialised, so
// gtk_open_display() has to succeed first.
void Window::build() {
  const std::string data_dir = opts_.storage_dir.string();
  const std::string cache_dir = (opts_.storage_dir / "cache").string();
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);

  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  // From here on each request for the scheme goes to serve_file, with this object as its user
  // data.
  webkit_web_context_register_uri_scheme(context, kScheme, serve_file, this, nullptr);
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), this);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The detail after "::" must equal kBridgeName, or messages would arrive with no handler to
  // answer them. Connecting before registering leaves no moment when the page can post unheard.
  g_signal_connect(content, "script-message-with-reply-received::vexa", G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeName, nullptr);

  // Both properties can be set only at construction, hence g_object_new. The view takes its own
  // references, so the local ones are dropped next.
  view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(content);
  g_object_unref(context);

  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, opts_.dev_tools);
  if (!opts_.dev_tools) {
    // TRUE reports the event as handled, so no context menu opens; with dev_tools on, the menu
    // stays and offers the inspector.
    g_signal_connect(view_, "context-menu", G_CALLBACK(+[]() -> gboolean { return TRUE; }), nullptr);
  }
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window_, "main");
  gtk_window_set_role(GTK_WINDOW(window_), "main");
  gtk_window_set_title(GTK_WINDOW(window_), opts_.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), opts_.width, opts_.height);
  GdkGeometry geometry{};
  geometry.min_width = opts_.min_width;
  geometry.min_height = opts_.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &geometry, GDK_HINT_MIN_SIZE);
  // The container takes over the view's floating reference, so view_ is a borrowed pointer from
  // here on.
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  webkit_web_view_load_uri(view_, kStartUri);
  gtk_widget_show_all(window_);
}

// Runs `body` as the body of an async function, so it can use await and gives its result with
// return. `done` gets true and the result as JSON text, or false and the error message.
void Window::run_script(const std::string& body, std::function<void(bool, std::string)> done) {
  using Done = std::function<void(bool, std::string)>;
  // A C callback cannot capture, so `done` travels as a heap copy in the user data; the unique_ptr
  // frees it on every path.
  auto finish = [](GObject* view, GAsyncResult* res, gpointer data) {
    std::unique_ptr<Done> cb(static_cast<Done*>(data));
    GError* err = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), res, &err);
    if (value == nullptr) {
      std::string text = err ? err->message : "script failed";
      if (err) g_error_free(err);
      (*cb)(false, std::move(text));
      return;
    }
    const GString_ json(jsc_value_to_json(value, 0));
    g_object_unref(value);
    (*cb)(true, json ? json.get() : "null");
  };
  webkit_web_view_call_async_javascript_function(view_, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr, finish,
                                                 new Done(std::move(done)));
}

// Captures the visible part of the page and writes it as a PNG. The path is copied into the job
// because the capture ends after this call has returned. `done` gets false when either the capture
// or the writing fails.
void Window::snapshot(const std::filesystem::path& png, std::function<void(bool)> done) {
  struct Job {
    std::string path;
    std::function<void(bool)> done;
  };
  auto finish = [](GObject* view, GAsyncResult* res, gpointer data) {
    std::unique_ptr<Job> job(static_cast<Job*>(data));
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), res, nullptr);
    const bool ok = surface && cairo_surface_write_to_png(surface, job->path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (surface) cairo_surface_destroy(surface);
    job->done(ok);
  };
  webkit_web_view_get_snapshot(view_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, finish,
                               new Job{png.string(), std::move(done)});
}

// Unlike gtk_init, gtk_init_check returns FALSE without a display instead of ending the process,
// so the caller can report it.
bool gtk_open_display() { return gtk_init_check(nullptr, nullptr) == TRUE; }

void gtk_run_window(const WindowOptions& options) {
  Window window(options);
  window.build();
  gtk_main();
}

// Can be called from any thread: GLib queues the function and the main loop runs it once on the UI
// thread. Default priority puts it ahead of ordinary idle work, so a busy page does not hold it
// back.
void gtk_post_to_ui(std::function<void()> fn) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Removing the source also triggers the destroy function below, which deletes the heap
        // copy.
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(fn)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

}  // namespace vexa::platform

// The loader finds this function by its plain name with dlsym, hence C linkage and default
// visibility. The table is filled by position, so its order must follow the fields of WindowApi.
extern "C" __attribute__((visibility("default"))) const vexa::platform::WindowApi* vexa_window_api() {
  static const vexa::platform::WindowApi api{vexa::platform::gtk_open_display, vexa::platform::gtk_run_window,
                                             vexa::platform::gtk_post_to_ui};
  return &api;
}

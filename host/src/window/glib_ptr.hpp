// Owning pointers for the GLib, GObject and WebKit references of the window code: each frees its
// object with the one function that type needs, so no early return forgets an unref.
#pragma once

#include <memory>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace garolan::window {

template <auto release> struct ReleaseWith {
  template <class T> void operator()(T *pointer) const { release(pointer); }
};

template <class T> using GObjectPtr = std::unique_ptr<T, ReleaseWith<g_object_unref>>;
using BytesPtr = std::unique_ptr<GBytes, ReleaseWith<g_bytes_unref>>;
// Texts GLib and JavaScriptCore hand over (jsc_value_to_string).
using CharsPtr = std::unique_ptr<char, ReleaseWith<g_free>>;
using UserScriptPtr = std::unique_ptr<WebKitUserScript, ReleaseWith<webkit_user_script_unref>>;
using FeatureListPtr = std::unique_ptr<WebKitFeatureList, ReleaseWith<webkit_feature_list_unref>>;
using ApplicationInfoPtr =
    std::unique_ptr<WebKitApplicationInfo, ReleaseWith<webkit_application_info_unref>>;
using PaperSizePtr = std::unique_ptr<GtkPaperSize, ReleaseWith<gtk_paper_size_free>>;
using ReplyPtr =
    std::unique_ptr<WebKitScriptMessageReply, ReleaseWith<webkit_script_message_reply_unref>>;

// A reference of our own to an object somebody else owns.
template <class T> GObjectPtr<T> add_ref(T *object) {
  return GObjectPtr<T>(static_cast<T *>(g_object_ref(object)));
}

} // namespace garolan::window

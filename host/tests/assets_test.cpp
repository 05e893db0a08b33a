// Embedded asset lookup and content types.
#include <gtest/gtest.h>

#include "assets/content_types.hpp"
#include "fixture_assets.hpp"

namespace garolan {
namespace {

TEST(AssetStore, FindsFilesByPathWithOrWithoutLeadingSlash) {
  // find accepts a path with or without a leading slash and returns bytes plus a content type; an
  // empty file is still found, while a folder name, a missing file or the empty path find nothing.
  testing::FixtureAssets assets(
      {{"index.html", "<html></html>"}, {"icones/menu.svg", "<svg/>"}, {"vide.txt", ""}});
  const auto &store = assets.store();
  ASSERT_TRUE(store.find("index.html"));
  EXPECT_EQ(store.find("/index.html")->bytes, "<html></html>");
  EXPECT_EQ(store.find("icones/menu.svg")->content_type, "image/svg+xml");
  EXPECT_EQ(store.find("vide.txt")->bytes, "");
  EXPECT_FALSE(store.find("icones/absent.svg"));
  EXPECT_FALSE(store.find("icones"));
  EXPECT_FALSE(store.find(""));
}

TEST(AssetStore, BuiltinStoreHoldsTheUiBuild) {
  // The built-in store must hold an index.html containing a closing head tag, and it is served as
  // UTF-8 HTML.
  const auto &store = assets::AssetStore::builtin();
  auto index = store.find("index.html");
  ASSERT_TRUE(index);
  EXPECT_NE(index->bytes.find("</head>"), std::string::npos);
  EXPECT_EQ(index->content_type, "text/html; charset=utf-8");
}

TEST(ContentTypes, ByEndingWithoutRegardToCase) {
  // The type depends only on the last extension, compared without regard to case, so .JS and .JPEG
  // match; an unknown extension, or a name "html" with no dot, falls back to
  // application/octet-stream.
  const std::pair<const char *, const char *> cases[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"a/b.JS", "application/javascript; charset=utf-8"},
      {"x.mjs", "application/javascript; charset=utf-8"},
      {"s.css", "text/css; charset=utf-8"},
      {"i.Svg", "image/svg+xml"},
      {"i.png", "image/png"},
      {"i.jpg", "image/jpeg"},
      {"i.JPEG", "image/jpeg"},
      {"d.json", "application/json; charset=utf-8"},
      {"f.woff2", "font/woff2"},
      {"favicon.ico", "image/x-icon"},
      {"archive.tar", "application/octet-stream"},
      {"html", "application/octet-stream"},
  };
  for (const auto &[path, type] : cases)
    EXPECT_EQ(assets::content_type_for(path), type) << path;
}

} // namespace
} // namespace garolan

// The product identity the build generates from product.json, as the window uses it.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include "base/product.hpp"

namespace garolan {
namespace {

// The package identifier is the window's application id: one GApplication refuses would stop the
// window before it opens.
TEST(ProductIdentity, PackageIdIsAValidApplicationId) {
  EXPECT_TRUE(g_application_id_is_valid(product::package_id)) << product::package_id;
}

} // namespace
} // namespace garolan

// The product's name, version and package identifier. They come from product.json at the root of
// the repository through a header the build generates, so the program, its window and its tests
// never carry a copy of their own.
#pragma once

#include "product_identity.hpp"

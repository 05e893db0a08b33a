// The JSON value type of the whole host: order-preserving objects, so that answers keep the keys
// in the order the UI wrote them.
#pragma once

#include <nlohmann/json.hpp>

namespace garolan {

using Json = nlohmann::ordered_json;

} // namespace garolan

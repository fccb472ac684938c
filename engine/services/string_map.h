#pragma once
// Text parameters of a service call, in the order the caller gives them (attribution events, push
// message data).

#include <string>
#include <utility>
#include <vector>

namespace engine {

using StringMap = std::vector<std::pair<std::string, std::string>>;

}  // namespace engine

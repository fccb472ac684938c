#pragma once
// Outside texts (the SDK's error codes and messages, creative ids, failures of the services) as the
// ad manager quotes them in its log: cut short, and with every account value of the service
// settings masked, since a service's message may repeat the key or unit id it was given.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ServiceSettings;
class Services;
}  // namespace engine

namespace skate {

// The values the ad manager never logs: the keys and tokens, every ad unit id, the attribution
// service's app id and its fallback key.
std::vector<std::string> AdAccountValues(const engine::ServiceSettings& settings);

std::string QuoteAdText(engine::Services& services, std::string_view text);

}  // namespace skate

#pragma once

#include <string>
#include <string_view>

// The HTTP Basic credential the game sends with every API request. The user name and password
// are deployment settings (AppConfig "basic_user" / "basic_password", or their environment
// overrides); no credential lives in the program.
std::string base64Encode(std::string_view bytes);
// "Authorization: Basic " + Base64(user ":" password).
std::string basicAuthorizationHeader(std::string_view user, std::string_view password);
// The header line from the current configuration.
std::string configuredAuthorizationHeader();

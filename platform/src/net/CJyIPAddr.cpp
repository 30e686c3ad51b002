/*
 * Picks the preferred address family: a configured 6 or 4 wins, otherwise the family of the first
 * address the configured host name resolves to, with IPv4 as the answer whenever the name is
 * absent or does not resolve.
 */
#include "CJyIPAddr.h"

#include <netdb.h>
#include <sys/socket.h>

#include <string>

#include "YVPlatformInfo.h"

static_assert(CJyIPAddr::FAMILY_IPV6 == AF_INET6 && CJyIPAddr::FAMILY_IPV4 == AF_INET,
              "the family values are the system's");

int JYNET_GetFamilyPreference() {
    YVPlatformInfo info;
    int setting = 0;
    if (info.getNumber("DeroVazez", "nPreferredIPFamily", &setting)) {
        if (setting == 6) return AF_INET6;
        if (setting == 4) return AF_INET;
    }
    std::string host;
    if (!info.getString("DeroVazez", "sDeroVazezHostName", host) || host.empty()) return AF_INET;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    // On failure there is no list to free.
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0) return AF_INET;
    const int family = result && result->ai_family == AF_INET6 ? AF_INET6 : AF_INET;
    ::freeaddrinfo(result);
    return family;
}

// The platform's address-family preference.
//
// JYNET_GetFamilyPreference: [DeroVazez] nPreferredIPFamily of settings.ini
// (4 or 6) when set; otherwise the family of the first address that the
// management server's host name ([DeroVazez] sDeroVazezHostName) resolves
// to; AF_INET when neither gives an answer.  The result is an AF_* value
// (AF_INET6 is 10 on Linux).
#pragma once

int JYNET_GetFamilyPreference();

class CJyIPAddr {
public:
    static constexpr int FAMILY_IPV4 = 2;
    static constexpr int FAMILY_IPV6 = 10;
    static int GetPreferredFamily() { return JYNET_GetFamilyPreference(); }
};

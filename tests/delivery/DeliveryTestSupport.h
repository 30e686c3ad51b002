// Shared set-up of the delivery tests: a temporary installation whose mail
// settings point at a loopback SMTP sink, and small file helpers.
#pragma once

#include "LogCapture.h"
#include "LoopbackServers.h"
#include "TempInstallation.h"

#include "EvDebug.h"
#include "YVPassword.h"
#include "report/delivery/uploadRpt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace deliverytest {

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every byte value, so that encodings that lose bytes show.
inline std::string binaryBytes(size_t size, unsigned seed) {
    std::string s(size, '\0');
    unsigned v = seed;
    for (size_t i = 0; i < size; ++i) {
        v = v * 1103515245u + 12345u;
        s[i] = static_cast<char>((v >> 16) & 0xff);
    }
    return s;
}

// A small valid PNG (1x1 pixel).
inline std::string tinyPng() {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

// Collects log lines while it lives (tests/support/LogCapture.h).
using ::LogCapture;

inline void pointMailAt(TempInstallation& inst, const loopback::SmtpSink& sink) {
    loopback::useSmtpSink(inst, sink);
    inst.setSetting("Reports", "nDebugLevel", "10");
}

// An upload server of a report's own details, its password stored
// encrypted (none when clearPassword is empty).
inline RptFtpServer uploadServer(const std::string& url, const std::string& user, const std::string& clearPassword) {
    RptFtpServer s;
    s.urlSet = true;
    s.url = url;
    s.credentialsSet = true;
    s.userName = user;
    std::string stored;
    if (!clearPassword.empty()) {
        EXPECT_TRUE(YVPassword::encrypt(clearPassword, stored));
    }
    s.password = pstring(stored);
    return s;
}

}  // namespace deliverytest

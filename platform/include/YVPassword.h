// Stored passwords.
//
// Passwords that the system keeps (share users, upload servers, alternate web
// servers) are stored encrypted with AES-256-GCM under the installation's own
// key.  The key is 32 random bytes in the key file of the installation:
// [Security] "sPasswordKeyFile", default "<base home>/password.key".  The file
// is created on first use with mode 0600 and is refused when group or others
// may read it.  There is no built-in key.
//
// Stored form: "YVP1:" followed by the Base64 of nonce (12 bytes), cipher
// text and tag (16 bytes).
#pragma once

#include <cstddef>
#include "CJyString.h"

#include <string>

// A clear text that wipes its memory when it goes away.
class YVSecureText {
public:
    YVSecureText() = default;
    explicit YVSecureText(std::string text) : m_text(std::move(text)) {}
    YVSecureText(const YVSecureText&) = delete;
    YVSecureText& operator=(const YVSecureText&) = delete;
    ~YVSecureText();
    void assign(const std::string& text);
    const char* c_str() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    size_t size() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    void wipe();

private:
    std::string m_text;
};

// Overwrites the memory of a text or buffer (not optimised away).
void YVSecureWipe(void* data, size_t size);
void YVSecureWipe(std::string& text);

class YVPassword {
public:
    // Decrypts a stored password into buffer (size bytes, always terminated).
    // Returns 0 on success, -1 when the stored form is invalid, the key cannot
    // be read, authentication fails or the clear text does not fit.
    static int decrypt(const char* stored, char* buffer, size_t size);
    // Same into a wiping text; false on failure.
    static bool decrypt(const std::string& stored, YVSecureText& clear);
    // Encrypts a clear password into its stored form; false on failure.
    static bool encrypt(const std::string& clear, std::string& stored);
    // The key file in use (for messages and tests).
    static std::string keyFilePath();
};

// The platform's encrypted password field: holds the stored form.
class pstring {
public:
    pstring() = default;
    explicit pstring(std::string stored) : m_stored(std::move(stored)) {}
    const std::string& getStoredPassword() const { return m_stored; }
    void setStoredPassword(std::string stored) { m_stored = std::move(stored); }
    bool empty() const { return m_stored.empty(); }
    // The clear text; empty when it cannot be decrypted (ok tells which).
    // The caller wipes it (YVSecureWipe(result.str())) when done.
    bstring getPlainPassword(bool* ok = nullptr) const;
    // The same into a wiping text.
    bool getPlainPassword(YVSecureText& clear) const;

private:
    std::string m_stored;
};

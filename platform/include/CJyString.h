// Text holders of the platform: CJyString (a byte buffer with its used
// length; c_str() never returns null) and bstring (a wrapped std::string).
#pragma once

#include "CAutoMemory.h"

#include <cstring>
#include <string>

class CJyString {
public:
    CJyString() = default;
    CJyString(const char* text) { assign(text); }  // NOLINT: implicit like the platform's
    CJyString(const std::string& text) { assign(text.c_str(), text.size()); }
    CJyString(const CJyString& other) { assign(other.c_str(), other.length()); }
    CJyString& operator=(const CJyString& other) {
        if (this != &other) {
            std::string copy(other.c_str(), other.length());
            assign(copy.c_str(), copy.size());
        }
        return *this;
    }
    CJyString& operator=(const char* text) {
        std::string copy(text ? text : "");
        assign(copy.c_str(), copy.size());
        return *this;
    }

    // The held text, or "" when the string holds nothing.
    const char* c_str() const {
        const char* p = m_buffer.Ptr_const();
        return (p && m_length) ? p : "";
    }
    operator const char*() const { return c_str(); }
    size_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    std::string str() const { return std::string(c_str(), m_length); }

private:
    void assign(const char* text) { assign(text ? text : "", text ? std::strlen(text) : 0); }
    void assign(const char* text, size_t n) {
        m_length = 0;
        char* p = m_buffer.Allocate(n + 1);
        if (!p) return;
        std::memcpy(p, text, n);
        p[n] = '\0';
        m_length = n;
    }

    CAutoMemory<char> m_buffer;
    size_t m_length = 0;
};

class bstring {
public:
    bstring() = default;
    bstring(const std::string& s) : m_s(s) {}    // NOLINT
    bstring(const char* s) : m_s(s ? s : "") {}  // NOLINT
    const char* c_str() const { return m_s.c_str(); }
    size_t size() const { return m_s.size(); }
    std::string& str() { return m_s; }
    const std::string& str() const { return m_s; }

private:
    std::string m_s;
};

// Result object of the platform's file, path, network and service calls.
//
// A CJyError carries a signed 32-bit code (negative means error) and a
// shared detail object (a text).  Copies share the detail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CJyError {
public:
    CJyError() = default;
    explicit CJyError(int32_t code, const std::string& detail = std::string())
        : m_code(code), m_detail(detail.empty() ? nullptr : std::make_shared<const std::string>(detail)) {}

    // Code 0, no detail.
    static CJyError Success() { return CJyError(); }
    // A generic error result with a text (code -1 unless given).
    static CJyError Error(const std::string& detail, int32_t code = -1) { return CJyError(code, detail); }

    bool IsError() const { return m_code < 0; }
    int32_t GetErrorCode() const { return m_code; }
    // The detail text, empty when there is none.
    std::string GetErrorText() const { return m_detail ? *m_detail : std::string(); }

    // Copying copies the code and shares the detail object.
    CJyError(const CJyError&) = default;
    CJyError& operator=(const CJyError&) = default;

private:
    int32_t m_code = 0;
    std::shared_ptr<const std::string> m_detail;
};

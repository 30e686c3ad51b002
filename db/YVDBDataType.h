// Column value types: one typed value of one column.
//
//   YVDBPrimitiveType<int, &YVDB_int_format, 1>           letter i
//   YVDBPrimitiveType<float, &YVDB_float_format, 2>       letter f
//   YVDBPrimitiveType<long long, &YVDB___int64_format, 4> letters b, x
//   YVDB_datetime (YVDBCompositeType<YVTIMESTAMP_STRUCT, 5>) letter t
//   YVDB_string (YVDBCompositeType<std::string, 6>)       letters s, sN, u, uN
//
// A default-constructed value is null and not set; a value constructed from
// a number or text is not null and set (update status 1).
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "DBtypes.h"
#include "YVDBDataTypeBase.h"

// Holds one column value in memory with its null mark, its update status and a text form made on
// demand. Bytes from the database enter through setData, while program code uses a constructor or
// setValue, which also mark the value as updated. Changing a value through setData or setValue
// only flags the cached text as stale; setString rebuilds it. On the way to a statement,
// getBindValue turns the value into a typed bind value, or a default one when it is null.
inline const char* const YVDB_int_format = "%d";
inline const char* const YVDB___int64_format = "%lld";
inline const char* const YVDB_float_format = "%g";

// Format is the address of a named pointer because a string literal cannot be a template argument.
// The inline variables have one address across the program, so YVDBInt is the same type in each
// source file.
template <class T, const char* const* Format, int Code>
class YVDBPrimitiveType : public YVDBDataTypeBase {
public:
    YVDBPrimitiveType() {
        setInternalNull(true);
        setUpdated(NotUpdated);
    }
    explicit YVDBPrimitiveType(T value) : m_value(value) {
        setInternalNull(false);
        setUpdated(Updated);
    }

    // The bytes are the binary form of the number, not its text, and offset is a position inside
    // the stored value, so a value can arrive in parts.
    bool setData(const char* data, int offset, int length, bool) override {
        std::memcpy(reinterpret_cast<char*>(&m_value) + offset, data, static_cast<size_t>(length));
        m_strCurrent = false;
        return true;
    }
    void setString() const override {
        // Room is ample: a 64-bit number takes at most 20 characters, and %g stays short as well.
        char buffer[100];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        if constexpr (std::is_floating_point<T>::value)
            std::snprintf(buffer, sizeof buffer, *Format, static_cast<double>(m_value));
        else
            std::snprintf(buffer, sizeof buffer, *Format, m_value);
#pragma GCC diagnostic pop
        m_str = buffer;
        m_strCurrent = true;
    }
    int getDataType() const override { return Code; }
    // Whole numbers are widened to 64 bits whatever T is, so an int 7 is bound as Int64 with
    // number 7, and a float 2.5 as Float with real 2.5.
    DBBindValue getBindValue() const override {
        DBBindValue v;
        if (m_null) return v;
        if constexpr (std::is_floating_point<T>::value) {
            v.type = DBBindValue::Float;
            v.real = m_value;
        } else {
            v.type = DBBindValue::Int64;
            v.number = static_cast<long long>(m_value);
        }
        return v;
    }

    T getValue() const { return m_value; }
    // Setting a value ends the null state, even when the new value is zero.
    void setValue(T value) {
        m_value = value;
        m_strCurrent = false;
        setInternalNull(false);
        setUpdated(Updated);
    }

private:
    T m_value{};
};

using YVDBInt = YVDBPrimitiveType<int, &YVDB_int_format, 1>;
using YVDBFloat = YVDBPrimitiveType<float, &YVDB_float_format, 2>;
using YVDBInt64 = YVDBPrimitiveType<long long, &YVDB___int64_format, 4>;

// Leaves setData, setString and getBindValue to the derived classes, since the byte layout and
// text form depend on T.
template <class T, int Code>
class YVDBCompositeType : public YVDBDataTypeBase {
public:
    YVDBCompositeType() {
        setInternalNull(true);
        setUpdated(NotUpdated);
    }
    explicit YVDBCompositeType(const T& value) {
        setInternalNull(false);
        setUpdated(Updated);
        m_value = value;
    }
    int getDataType() const override { return Code; }
    const T& getValue() const { return m_value; }
    void setValue(const T& value) {
        m_value = value;
        m_strCurrent = false;
        setInternalNull(false);
        setUpdated(Updated);
    }

protected:
    T m_value{};
};

class YVDB_string : public YVDBCompositeType<std::string, 6> {
public:
    YVDB_string() = default;
    explicit YVDB_string(const std::string& text) : YVDBCompositeType<std::string, 6>(text) {}
    // A null pointer gives an empty text that is set and not null, which differs from a
    // default-constructed value.
    explicit YVDB_string(const char* text) : YVDB_string(std::string(text ? text : "")) {}

    // Database layer: the bytes are the text.
    bool setData(const char* data, int offset, int length, bool) override {
        // The length decides where the text ends, so no terminator is needed and zero bytes inside
        // are kept.
        m_value.assign(data + offset, static_cast<size_t>(length));
        m_strCurrent = false;
        setInternalNull(false);
        return true;
    }
    // Drops the previous text, so that a NULL does not leave the value of an earlier row behind.
    void clearMemoryOnNULL() override { m_value.clear(); }
    void setString() const override {
        m_str = m_value;
        m_strCurrent = true;
    }
    DBBindValue getBindValue() const override {
        if (m_null) return DBBindValue();
        return DBBindValue::ofText(m_value);
    }
};

class YVDB_datetime : public YVDBCompositeType<YVTIMESTAMP_STRUCT, 5> {
public:
    YVDB_datetime() = default;
    explicit YVDB_datetime(const YVTIMESTAMP_STRUCT& value) : YVDBCompositeType<YVTIMESTAMP_STRUCT, 5>(value) {}

    // Database layer: the bytes are a YVTIMESTAMP_STRUCT or its part.
    bool setData(const char* data, int offset, int length, bool) override {
        // A part that would reach outside the structure is refused before anything is changed.
        if (offset < 0 || offset + length > static_cast<int>(sizeof(YVTIMESTAMP_STRUCT))) return false;
        std::memcpy(reinterpret_cast<char*>(&m_value) + offset, data, static_cast<size_t>(length));
        m_strCurrent = false;
        return true;
    }
    void setString() const override {
        char buffer[40];
        // The fields are padded with zeros to a fixed width, as in 2024-03-05 07:08:09, so texts
        // with four-digit years sort in time order.
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02u:%02u:%02u", m_value.year, m_value.month, m_value.day,
                      m_value.hour, m_value.minute, m_value.second);
        m_str = buffer;
        m_strCurrent = true;
    }
    DBBindValue getBindValue() const override {
        if (m_null) return DBBindValue();
        // The text is rebuilt here without looking at m_strCurrent, so the bound text matches the
        // value even if the cache was stale.
        setString();
        DBBindValue v = DBBindValue::ofText(m_str);
        // ofText supplies the characters; the type is then changed so that the value is marked as
        // a date and time and not as plain text.
        v.type = DBBindValue::DateTime;
        return v;
    }
};

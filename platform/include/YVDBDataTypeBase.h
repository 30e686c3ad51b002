// Base of the column value objects.
//
// A column value object holds one typed value of one column: the unit a
// column schema keeps per column and the unit procedure inputs are bound as.
// The derived value types live with the row layer (db/YVDBDataType.h); the
// database layer reads any of them through the virtual operations here.
#pragma once

#include <cstdint>
#include <string>

// A value as the database layer binds it.
struct DBBindValue {
    enum Type { Null = 0, Int = 1, Float = 2, Int64 = 4, DateTime = 5, Text = 6 };
    Type type = Null;
    long long number = 0;
    double real = 0.0;
    std::string text;  // Text; DateTime as "YYYY-MM-DD HH:MM:SS"

    static DBBindValue ofInt(long long v) {
        DBBindValue b;
        b.type = Int64;
        b.number = v;
        return b;
    }
    static DBBindValue ofText(std::string v) {
        DBBindValue b;
        b.type = Text;
        b.text = std::move(v);
        return b;
    }
};

class YVDBDataTypeBase {
public:
    enum UpdatedStatus : int32_t { NotUpdated = 0, Updated = 1 };

    YVDBDataTypeBase() = default;

    // Stores raw bytes into the value (numeric types); offset + length must
    // stay within the value.
    virtual bool setData(const char* data, int offset, int length, bool flag) = 0;
    // Releases the value's content when it becomes null.
    virtual void clearMemoryOnNULL() {}
    // Refreshes the text form from the value.
    virtual void setString() const = 0;
    // The text form.
    virtual const std::string& getStr() const { return m_str; }
    virtual ~YVDBDataTypeBase() = default;
    // Type code: 1 int, 2 float, 4 64-bit int, 5 date-time, 6 text.
    virtual int getDataType() const = 0;
    // The value as text; the argument is unused here.
    virtual std::string toString(int) const {
        setString();
        return m_str;
    }
    // The value for binding (database layer).
    virtual DBBindValue getBindValue() const = 0;

    void setInternalNull(bool null) {
        if (null == m_null) return;
        m_strCurrent = false;
        m_null = null;
        if (null) clearMemoryOnNULL();
    }
    void setUpdated(UpdatedStatus status) { m_updated = status; }
    void setUpdated(int status) { m_updated = static_cast<UpdatedStatus>(status); }

    bool isNull() const { return m_null; }
    UpdatedStatus getUpdated() const { return m_updated; }
    bool isStrCurrent() const { return m_strCurrent; }

protected:
    bool m_null = true;
    UpdatedStatus m_updated = NotUpdated;
    bool m_flag = false;                // database layer: value came from a fetch
    mutable std::string m_str;          // text form
    std::string m_str2;                 // database layer: spare text
    mutable bool m_strCurrent = false;  // text form matches the value
    int64_t m_word = 0;                 // database layer: spare word
};

// Row base and column schemas.
//
// Every record family X has a column schema X_t2 derived from YVDBRowBase:
// one column value object per column, by name and in column order, plus the
// serial column and the primary-key names.  The class-wide members of each
// schema class (object name, header type, struct definition, column names,
// foreign keys) are filled once per process by the first schema object,
// under the process-wide YVDBRowBase::s_semColumnVec.
//
// YVDBFamilySchema implements the schema operations once for all families
// from the family's description (YVDBFamily.h); X_t2 only names the family.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "YVDBDataType.h"
#include "YvLocks.h"

struct YVDBFamilyDesc;

// A counting semaphore over the platform's YvSemaphore.
class YVSimpleDBSem {
public:
    explicit YVSimpleDBSem(int count) : m_sem(new YvSemaphore(count)) {}
    ~YVSimpleDBSem() { delete m_sem; }
    YVSimpleDBSem(const YVSimpleDBSem&) = delete;
    YVSimpleDBSem& operator=(const YVSimpleDBSem&) = delete;
    void wait() { m_sem->wait(); }
    void release(int n) { m_sem->release(n); }

private:
    YvSemaphore* m_sem;
};

using YVDBForeignKeyMap = std::map<std::string, std::map<std::string, std::string>>;

class YVDBRowBase {
public:
    YVDBRowBase();

    virtual void lock();
    virtual void unLock();
    virtual ~YVDBRowBase();
    virtual std::string getColumnName(const int& i);
    virtual std::vector<YVDBDataTypeBase*> getData();
    virtual int getSerialColNum() = 0;
    virtual std::string getTableName() = 0;
    virtual std::string getPrimaryWhere() = 0;
    virtual std::vector<YVDBDataTypeBase*> getPrimaryData() = 0;
    virtual std::string getStructDef() { return std::string(); }
    virtual void setTableName(std::string name) = 0;
    virtual const char* getColumnName_t2(const int& i) const = 0;
    virtual void pushColumnName(const char* name) = 0;
    virtual int getHeaderType() { return -1; }
    virtual int searchForeignKey(std::string) { return 0; }
    virtual YVDBRowBase& operator=(YVDBRowBase&) { return *this; }

    // Every x replaced by b.
    static std::string fillForTime(const char* definition);

    // The value object of a column (null when there is no such column).
    YVDBDataTypeBase* getColumn(const std::string& name) const;
    size_t columnCount() const { return m_columnList.size(); }
    bool isSchema() const { return m_schemaFlag; }
    const std::string& getSerialColName() const { return m_serialColName; }
    const std::vector<std::string>& getPrimaryKeyNames() const { return m_primaryKeys; }

    static YVSimpleDBSem s_semColumnVec;

protected:
    YVDBRowBase(const YVDBRowBase&) = delete;

    bool m_schemaFlag = false;
    std::map<std::string, YVDBDataTypeBase*> m_columnMap;
    std::vector<YVDBDataTypeBase*> m_columnList;  // owns the objects
    std::string m_serialColName;
    std::vector<std::string> m_primaryKeys;
    std::unique_ptr<YVSimpleDBSem> m_ownSem;
    int64_t m_word1 = 0;
    int64_t m_word2 = 0;
    int64_t m_word3 = 0;
};

// Class-wide members of one schema class.
struct YVDBSchemaStatics {
    std::string m_name;
    int m_type = 0;
    std::string structSchema;
    std::vector<std::string> m_staticColumnVec;
    YVDBForeignKeyMap m_foreignKeyMap;
    std::atomic<bool> s_isInitialized{false};
};

// The schema operations of every family, driven by its description.
class YVDBFamilySchema : public YVDBRowBase {
public:
    YVDBFamilySchema(const YVDBFamilyDesc& desc, YVDBSchemaStatics& statics);

    int getSerialColNum() override;
    std::string getTableName() override;
    std::string getPrimaryWhere() override;
    std::vector<YVDBDataTypeBase*> getPrimaryData() override;
    std::string getStructDef() override;
    void setTableName(std::string name) override;
    const char* getColumnName_t2(const int& i) const override;
    void pushColumnName(const char* name) override;
    int getHeaderType() override;
    YVDBForeignKeyMap getForeignKeyMap();

    const YVDBFamilyDesc& desc() const { return m_desc; }

private:
    const YVDBFamilyDesc& m_desc;
    YVDBSchemaStatics& m_statics;
};

// A new default value object for a struct letter (i, b, x, f, t, s, u).
YVDBDataTypeBase* YVDBNewValue(char letter);

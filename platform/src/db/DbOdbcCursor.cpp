// Statements of the ODBC back end, on the connection SOCI opened.
//
// SOCI's ODBC statements bind a text column of unknown or large size to a
// 100 MB buffer, which some drivers fill with zeros on every fetch; here
// every column is read with SQLGetData in its real length instead, so rows
// stream at the driver's pace and texts of any size come back whole.  A
// statement is prepared once per connection and text: its handle is kept by
// the connection between runs, which bind their own values.
#include <soci/odbc/soci-odbc.h>
#include <soci/soci.h>

#include <cstring>
#include <string>
#include <vector>

#include "DbImpl.h"

namespace dbimpl {

SQLHDBC odbcConnectionHandle(soci::session& session) {
    soci::details::session_backend* b = session.get_backend();
    if (!b || b->get_backend_name() != "odbc") return SQL_NULL_HDBC;
    return static_cast<soci::odbc_session_backend*>(b)->hdbc_;
}

namespace {

std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    std::string out;
    SQLCHAR state[6];
    SQLCHAR text[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    for (SQLSMALLINT i = 1; i <= 5; ++i) {
        if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len))) break;
        if (!out.empty()) out += "; ";
        out += reinterpret_cast<const char*>(text);
        out += " (SQL state ";
        out += reinterpret_cast<const char*>(state);
        out += ")";
    }
    return out.empty() ? std::string("unknown ODBC error") : out;
}

struct Param {
    long long number = 0;
    double real = 0;
    std::string text;
    SQLLEN ind = 0;
};

struct Cell {
    bool null = true;
    bool isText = false;
    long long number = 0;
    double real = 0;
    std::string text;
};

// A statement run on the connection: the handle the connection kept for the
// same text when one is free (prepared already), else one allocated and
// prepared now.  It goes back to the connection, its cursor closed and its
// parameters unbound, when the statement has run; a handle whose preparing
// or running failed is freed.
class OdbcStatement {
public:
    OdbcStatement(Connection& conn, SQLHDBC hdbc) : m_conn(conn), m_hdbc(hdbc) {}
    ~OdbcStatement() {
        if (m_h == SQL_NULL_HSTMT) return;
        if (!m_keep) {
            SQLFreeHandle(SQL_HANDLE_STMT, m_h);
            return;
        }
        SQLFreeStmt(m_h, SQL_CLOSE);
        SQLFreeStmt(m_h, SQL_RESET_PARAMS);
        m_conn.giveBackOdbcStatement(m_sql, m_h);
    }
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    // Prepares (unless kept), binds and runs; positions on the first result
    // that has columns (T-SQL batches send row counts first).  0 or a
    // failure code.
    int run(const dbimpl::Statement& s, std::string& error) {
        m_sql = s.sql;
        m_h = m_conn.takeOdbcStatement(m_sql);
        SQLRETURN rc;
        if (m_h == SQL_NULL_HSTMT) {
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &m_h)) || m_h == SQL_NULL_HSTMT) {
                m_h = SQL_NULL_HSTMT;
                error = "cannot allocate an ODBC statement";
                return DB_ERR_EXECUTE;
            }
            rc = SQLPrepare(m_h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.sql.c_str())),
                            static_cast<SQLINTEGER>(s.sql.size()));
            countCompiled();
            if (!SQL_SUCCEEDED(rc)) {
                error = diagnostics(SQL_HANDLE_STMT, m_h);
                return DB_ERR_STATEMENT;
            }
        }
        m_params.resize(s.values.size());
        for (size_t i = 0; i < s.values.size(); ++i) {
            const DBBindValue& v = s.values[i];
            Param& p = m_params[i];
            SQLUSMALLINT index = static_cast<SQLUSMALLINT>(i + 1);
            switch (v.type) {
                case DBBindValue::Int:
                case DBBindValue::Int64:
                    p.number = v.number;
                    rc = SQLBindParameter(m_h, index, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.number, 0,
                                          &p.ind);
                    break;
                case DBBindValue::Float:
                    p.real = v.real;
                    rc = SQLBindParameter(m_h, index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &p.real, 0,
                                          &p.ind);
                    break;
                case DBBindValue::Null:
                    p.ind = SQL_NULL_DATA;
                    rc = SQLBindParameter(m_h, index, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, &p.number, 0,
                                          &p.ind);
                    break;
                default: {
                    p.text = v.text;
                    p.ind = static_cast<SQLLEN>(p.text.size());
                    SQLULEN size = p.text.empty() ? 1 : p.text.size();
                    rc = SQLBindParameter(m_h, index, SQL_PARAM_INPUT, SQL_C_CHAR,
                                          size > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR, size, 0, &p.text[0],
                                          static_cast<SQLLEN>(p.text.size()), &p.ind);
                }
            }
            if (!SQL_SUCCEEDED(rc)) {
                error = diagnostics(SQL_HANDLE_STMT, m_h);
                return DB_ERR_INPUT;
            }
        }
        countRun();
        rc = SQLExecute(m_h);
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
            error = diagnostics(SQL_HANDLE_STMT, m_h);
            return DB_ERR_EXECUTE;
        }
        m_keep = true;
        for (;;) {
            SQLSMALLINT cols = 0;
            SQLNumResultCols(m_h, &cols);
            if (cols > 0) {
                m_columns = cols;
                return 0;
            }
            rc = SQLMoreResults(m_h);
            if (rc == SQL_NO_DATA) return 0;
            if (!SQL_SUCCEEDED(rc)) {
                error = diagnostics(SQL_HANDLE_STMT, m_h);
                m_keep = false;
                return DB_ERR_EXECUTE;
            }
        }
    }
    // The handle is not kept (a later result or a row of the statement
    // failed, or its rows were left unread).
    void dontKeep() { m_keep = false; }

    int columns() const { return m_columns; }
    SQLHSTMT handle() const { return m_h; }

private:
    Connection& m_conn;
    SQLHDBC m_hdbc;
    std::string m_sql;
    SQLHSTMT m_h = SQL_NULL_HSTMT;
    bool m_keep = false;
    std::vector<Param> m_params;
    int m_columns = 0;
};

class OdbcCursor : public Cursor {
public:
    OdbcCursor(std::shared_ptr<Connection> conn, SQLHDBC hdbc) : m_conn(std::move(conn)), m_st(*m_conn, hdbc) {}
    // A statement left before its last row is kept only when the few rows
    // left are read to the end: some drivers (the SQLite driver stepping a
    // statement without parameters) carry on where the last run was left
    // when a closed statement is executed again, and a one-row lookup leaves
    // just its end unread.  With more rows left, the handle is freed.
    ~OdbcCursor() override {
        if (m_done || m_st.handle() == SQL_NULL_HSTMT) return;
        for (int row = 0; row < kRowsReadToKeep; ++row) {
            const SQLRETURN rc = SQLFetch(m_st.handle());
            if (rc == SQL_NO_DATA) return;
            if (!SQL_SUCCEEDED(rc)) break;
        }
        m_st.dontKeep();
    }

    int start(const dbimpl::Statement& q, const DBColumnDesc* columns, int count, std::string& error) {
        int rc = m_st.run(q, error);
        if (rc) return rc;
        if (count > 0 && m_st.columns() < count) {
            error = "the result has " + std::to_string(m_st.columns()) + " columns, the record expects " +
                    std::to_string(count);
            return DB_ERR_COLUMNS;
        }
        m_letters.clear();
        for (int i = 0; i < count; ++i) m_letters += columns[i].letter;
        if (m_letters.empty()) m_letters = "s";
        m_done = m_st.columns() == 0;
        return 0;
    }

    int next(std::string& error) override {
        if (m_done) return DB_NO_DATA;
        SQLRETURN rc = SQLFetch(m_st.handle());
        if (rc == SQL_NO_DATA) {
            m_done = true;
            return DB_NO_DATA;
        }
        if (!SQL_SUCCEEDED(rc)) {
            error = diagnostics(SQL_HANDLE_STMT, m_st.handle());
            m_done = true;
            m_st.dontKeep();
            return DB_ERR_FETCH;
        }
        return readRow(error);
    }

    int columnCount() const override { return m_st.columns(); }

    int copyRow(const DBColumnDesc* columns, int count, void* row, long long* indicators, std::string& error) override {
        int result = 0;
        for (int i = 0; i < count && i < static_cast<int>(m_cells.size()); ++i) {
            const DBColumnDesc& c = columns[i];
            const Cell& cell = m_cells[i];
            long long len;
            if (cell.isText) {
                storeText(c, row, cell.text.data(), cell.text.size(), cell.null);
                len = static_cast<long long>(cell.text.size());
            } else {
                if (!storeNumber(c, row, cell.number, cell.real, c.letter == 'f', cell.null)) {
                    // Never the low half of a 64-bit value: the row fails.
                    if (result == 0) error = intOverflowText(c, cell.number);
                    result = DB_ERR_FETCH;
                    storeNumber(c, row, 0, 0, false, true);
                }
                len = c.letter == 'b' || c.letter == 'x' ? 8 : 4;
            }
            if (indicators) indicators[i] = cell.null ? -1 : len;
        }
        return result;
    }

    std::string firstText() override {
        if (m_cells.empty() || m_cells[0].null) return std::string();
        const Cell& c = m_cells[0];
        if (c.isText) return c.text;
        if (m_letters[0] == 'f') {
            char buf[64];
            snprintf(buf, sizeof buf, "%g", c.real);
            return buf;
        }
        return std::to_string(c.number);
    }

private:
    // Reads the record's columns of the current row, in column order.
    int readRow(std::string& error) {
        m_cells.resize(m_letters.size());
        SQLHSTMT h = m_st.handle();
        for (size_t i = 0; i < m_letters.size(); ++i) {
            Cell& cell = m_cells[i];
            SQLUSMALLINT col = static_cast<SQLUSMALLINT>(i + 1);
            SQLLEN ind = 0;
            SQLRETURN rc;
            char letter = m_letters[i];
            cell.text.clear();
            if (letter == 'i' || letter == 'b' || letter == 'x') {
                SQLBIGINT v = 0;
                rc = SQLGetData(h, col, SQL_C_SBIGINT, &v, sizeof v, &ind);
                cell.isText = false;
                cell.number = v;
            } else if (letter == 'f') {
                double v = 0;
                rc = SQLGetData(h, col, SQL_C_DOUBLE, &v, sizeof v, &ind);
                cell.isText = false;
                cell.real = v;
            } else {
                cell.isText = true;
                char buf[8192];
                for (;;) {
                    rc = SQLGetData(h, col, SQL_C_CHAR, buf, sizeof buf, &ind);
                    if (rc == SQL_NO_DATA) {
                        rc = SQL_SUCCESS;
                        break;
                    }
                    if (!SQL_SUCCEEDED(rc) || ind == SQL_NULL_DATA) break;
                    size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf))
                                     ? sizeof buf - 1
                                     : static_cast<size_t>(ind);
                    cell.text.append(buf, got);
                    if (rc == SQL_SUCCESS) break;
                }
            }
            if (!SQL_SUCCEEDED(rc)) {
                error = diagnostics(SQL_HANDLE_STMT, h);
                m_done = true;
                m_st.dontKeep();
                return DB_ERR_FETCH;
            }
            cell.null = ind == SQL_NULL_DATA;
        }
        return 0;
    }

    static constexpr int kRowsReadToKeep = 16;

    std::shared_ptr<Connection> m_conn;
    OdbcStatement m_st;
    std::string m_letters;
    std::vector<Cell> m_cells;
    bool m_done = false;
};

}  // namespace

void odbcFreeStatement(void* st) {
    if (st) SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(st));
}

int odbcExecute(Connection& conn, const dbimpl::Statement& s, std::string& error) {
    OdbcStatement st(conn, static_cast<SQLHDBC>(conn.odbc()));
    int rc = st.run(s, error);
    if (rc) return rc;
    // Rows of a statement run for its effect are left unread: its handle
    // is not kept (see ~OdbcCursor).
    if (st.columns() > 0) st.dontKeep();
    // Drain the remaining results so that errors of later statements of a
    // batch come back too.
    for (;;) {
        SQLRETURN r = SQLMoreResults(st.handle());
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) {
            error = diagnostics(SQL_HANDLE_STMT, st.handle());
            st.dontKeep();
            return DB_ERR_EXECUTE;
        }
    }
    return 0;
}

std::unique_ptr<Cursor> odbcOpen(const std::shared_ptr<Connection>& conn, SQLHDBC hdbc,
                                 const std::vector<dbimpl::Statement>& before, const dbimpl::Statement& query,
                                 const DBColumnDesc* columns, int columnCount, int& code, std::string& error) {
    Statement scratch;
    for (const auto& s : before) {
        if ((code = odbcExecute(*conn, conn->clocked(s, scratch), error)) != 0) return nullptr;
    }
    std::unique_ptr<OdbcCursor> c(new OdbcCursor(conn, hdbc));
    if ((code = c->start(conn->clocked(query, scratch), columns, columnCount, error)) != 0) return nullptr;
    return c;
}

}  // namespace dbimpl

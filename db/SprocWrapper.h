// Procedure and cursor wrappers: run a procedure whose result is one text
// column holding an XML document, and hand back the text.
//
//   SprocWrapper<TM_GetXMLJobOptions, TM_GetXMLJobOptions_t> w(__FUNCTION__, nullptr);
//   w.getCursor()->setValues(jobId);
//   std::string xml;
//   if (w.getXMLFromCursor(xml, nullptr, false, true) != 0) ... failure ...
//
// A long document may come in pieces, one row each, in order: the text is
// the rows' texts one after the other.  forEachText hands the pieces as
// they are read, so that a reader can take a document apart without
// holding it whole.
//
// Failures come back as results (-1, or the database code of an open,
// fetch or close) with the layer's text in the error text; nothing throws.
#pragma once

#include <string>

#include "DBtable.h"
#include "EvDebug.h"

template <class X, class X_t>
class CursorWrapper {
public:
    virtual ~CursorWrapper() {
        if (m_open) closeCursor(nullptr);
        m_open = false;
        delete m_record;
        m_record = nullptr;
    }

    X* getCursor() { return m_record; }

    // 0 on success, -1 on failure.  An empty text leaves out unchanged.
    int getXMLFromCursor(std::string& out, std::string* error, bool version11, bool declaration) {
        std::string text;
        const int rc = forEachText(
            [&text](std::string& piece) {
                if (text.empty())
                    text.swap(piece);
                else
                    text += piece;
                return true;
            },
            error);
        if (rc != 0) return rc;
        if (!text.empty()) {
            if (!declaration) {
                out.swap(text);
            } else {
                out.assign(version11 ? "<?xml version='1.1' encoding='utf-8' ?>"
                                     : "<?xml version='1.0' encoding='utf-8' ?>");
                out += text;
            }
        }
        return 0;
    }

    // Runs the procedure and hands each row's text to `each` as it is read
    // (the piece may be moved from); `each` answering false ends the read
    // there.  0 when every row was handed or `each` ended it, -1 on failure
    // (pieces handed before a failed read stay handed).
    template <class Each>
    int forEachText(Each&& each, std::string* error) {
        int rc = m_record->openCursor();
        if (rc != 0) {
            setError(rc, error);
            m_record->closeCursor();
            return -1;
        }
        std::string piece;
        for (;;) {
            piece.clear();
            rc = m_record->fetchColumnBlobW(piece);
            // A procedure that gives no row for a job without a document
            // gives the empty text.
            if (rc == DB_NO_DATA) break;
            if (rc != 0) {
                setError(rc, error);
                m_record->closeCursor();
                return -1;
            }
            if (!piece.empty() && !each(piece)) break;
        }
        rc = m_record->closeCursor();
        if (rc != 0) {
            setError(rc, error);
            return -1;
        }
        return 0;
    }

    // The close code; 0 when nothing was open.
    int closeCursor(std::string* error) {
        int rc = 0;
        if (m_open) {
            rc = m_record->closeCursor();
            if (rc != 0) {
                m_errorText = m_record->getErrorStr(rc);
                EvDebug log;
                log.debug(m_caller, "Close Cursor on [%s] %s failed. Error [%s]", m_record->getTableName(), m_kind,
                          m_errorText.c_str());
                if (error) *error = m_errorText;
            }
            m_open = false;
        }
        return rc;
    }

    const std::string& getErrorText() const { return m_errorText; }

protected:
    CursorWrapper(const char* caller, DBtran* tran, const char* kind)
        : m_tran(tran), m_caller(caller ? caller : ""), m_kind(kind) {
        m_record = new X(tran);
    }

    void setError(int rc, std::string* error) {
        m_errorText = m_record->getErrorStr(rc);
        if (error) *error = m_errorText;
    }

    int64_t m_word = 0;
    X* m_record = nullptr;
    DBtran* m_tran;
    bool m_open = false;
    const char* m_caller;
    std::string m_text;
    const char* m_kind;
    std::string m_errorText;
    int64_t m_word2 = 0;
};

template <class X, class X_t>
class SprocWrapper : public CursorWrapper<X, X_t> {
public:
    SprocWrapper(const char* caller, DBtran* tran) : CursorWrapper<X, X_t>(caller, tran, "SProcedure") {}
    ~SprocWrapper() override = default;
};

template <class X, class X_t>
class genRptXMLData {
public:
    explicit genRptXMLData(const char* caller) : m_caller(caller ? caller : "") { m_record = new X(nullptr); }

    virtual ~genRptXMLData() {
        if (m_open) closeCursor(nullptr);
        delete m_record;
        m_record = nullptr;
    }
    virtual X* getCursor() { return m_record; }
    virtual const char* getErrorString() { return m_errorText.c_str(); }
    virtual X_t* getDataPtr() { return m_record->getDataPtr(); }

    virtual int openCursor(std::string* error) {
        int rc = m_record->openCursor();
        if (rc != 0) {
            m_errorText = m_record->getErrorStr(rc);
            EvDebug log;
            log.debug(m_caller, "Open Cursor on [%s] failed. Error [%s]", m_record->getTableName(),
                      m_errorText.c_str());
            if (error) *error = m_errorText;
        }
        m_open = true;
        return rc;
    }

    virtual int fetchCursor(bool next, std::string* error) {
        int rc = m_record->fetch(next);
        if (rc != 0) {
            m_errorText = m_record->getErrorStr(rc);
            if (rc != DB_NO_DATA) {
                EvDebug log;
                log.debug(m_caller, "Fetch Cursor on [%s] failed. Error [%s]", m_record->getTableName(),
                          m_errorText.c_str());
            }
            if (error) *error = m_errorText;
            closeCursor(error);
        }
        return rc;
    }

    virtual int closeCursor(std::string* error) {
        int rc = 0;
        if (m_open) {
            rc = m_record->closeCursor();
            if (rc != 0) {
                m_errorText = m_record->getErrorStr(rc);
                EvDebug log;
                log.debug(m_caller, "Close Cursor on [%s] failed. Error [%s]", m_record->getTableName(),
                          m_errorText.c_str());
                if (error) *error = m_errorText;
            }
            m_open = false;
        }
        return rc;
    }

    // 0 with out set to the text (no declaration), -1 on failure.  The
    // cursor stays open; the destructor closes it.
    virtual int getXMLFromCursor(std::string& out, std::string* error) {
        if (!m_open) {
            int rc = openCursor(error);
            if (rc != 0) {
                EvDebug log;
                log.error(m_caller, "Failed to openCursor: %s", m_record->getErrorStr(rc));
                return -1;
            }
        }
        std::string text;
        int rc = m_record->fetchColumnBlobW(text);
        if (rc != 0) {
            m_errorText = m_record->getErrorStr(rc);
            if (error) *error = m_errorText;
            // Through our own close, so that the open mark is cleared and
            // the destructor does not close a second time.
            closeCursor(nullptr);
            return -1;
        }
        out = text;
        return 0;
    }

    bool isOpen() const { return m_open; }

private:
    const char* m_caller;
    X* m_record = nullptr;
    bool m_open = false;
    std::string m_errorText;
};

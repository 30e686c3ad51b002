/*
 * Maps the written file into memory in the constructor and unmaps it in the destructor; a return
 * before the mapping leaves read() false, except for an empty file.
 */
#include "rptPageReadBack.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include "YvFileOpen.h"
#include "YvFileRead.h"
#include "rptBackgroundFile.h"

RptPageReadBack::RptPageReadBack(FILE* file, const std::string& path) {
    if (!file || path.empty() || !rptfile::flushWhole(file)) return;
    const platform::UniqueFd fd(platform::openWrittenForRead(path));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) return;
    // mmap refuses a length of 0, so an empty file counts as read without a mapping.
    if (st.st_size == 0) {
        m_read = true;
        return;
    }
    void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (at == MAP_FAILED) return;
    m_data = static_cast<const char*>(at);
    m_size = static_cast<size_t>(st.st_size);
    m_read = true;
}

RptPageReadBack::~RptPageReadBack() {
    if (m_data) ::munmap(const_cast<char*>(m_data), m_size);
}

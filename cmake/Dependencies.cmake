# System libraries, all from Debian's packages (scripts/install-deps.sh).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Boost REQUIRED COMPONENTS regex)
find_package(XercesC REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
find_package(LibArchive REQUIRED)
find_package(OpenSSL REQUIRED)
# QPDF reads every converted PDF before it is delivered (service/rptPdfCheck);
# poppler reads one that holds a number too large for QPDF, from a library of
# its own that the check loads when it needs it (service/pdfreader): the
# report server does not link poppler.
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
pkg_check_modules(POPPLER_CPP REQUIRED IMPORTED_TARGET poppler-cpp)

# Debian's SOCI ships no CMake package: find its libraries by hand.
find_path(SOCI_INCLUDE_DIR soci/soci.h REQUIRED)
find_library(SOCI_CORE_LIBRARY NAMES soci_core REQUIRED)
find_library(SOCI_SQLITE3_LIBRARY NAMES soci_sqlite3 REQUIRED)
find_library(SOCI_ODBC_LIBRARY NAMES soci_odbc REQUIRED)

# Xalan-C ships no CMake package either.
find_path(XALANC_INCLUDE_DIR xalanc/XalanTransformer/XalanCAPI.h REQUIRED)
find_library(XALANC_LIBRARY NAMES xalan-c REQUIRED)
find_library(XALANMSG_LIBRARY NAMES xalanMsg)

add_library(rs_deps INTERFACE)
target_include_directories(rs_deps INTERFACE ${SOCI_INCLUDE_DIR} ${XALANC_INCLUDE_DIR})
target_link_libraries(rs_deps INTERFACE
  ${SOCI_CORE_LIBRARY} ${SOCI_SQLITE3_LIBRARY} ${SOCI_ODBC_LIBRARY}
  SQLite::SQLite3 Boost::boost Boost::regex XercesC::XercesC
  ${XALANC_LIBRARY} CURL::libcurl LibArchive::LibArchive PkgConfig::ICU PkgConfig::QPDF)
if(XALANMSG_LIBRARY)
  target_link_libraries(rs_deps INTERFACE ${XALANMSG_LIBRARY})
endif()
# Stored passwords (AES-256-GCM) in the platform's security module.
target_link_libraries(rs_deps INTERFACE OpenSSL::Crypto)

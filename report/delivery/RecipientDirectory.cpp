/*
 * Keeps the process-wide pointer to the installed directory, with the database directory as
 * fallback while it is null; the release store pairs with the acquire load, so another thread sees
 * the object as it was before install.
 */
#include "report/delivery/RecipientDirectory.h"

#include <atomic>

namespace {
std::atomic<RecipientDirectory*> g_installed{nullptr};
}

RecipientDirectory::~RecipientDirectory() = default;

RecipientDirectory& RecipientDirectory::current() {
    RecipientDirectory* d = g_installed.load(std::memory_order_acquire);
    return d ? *d : databaseRecipientDirectory();
}

void RecipientDirectory::install(RecipientDirectory* directory) {
    g_installed.store(directory, std::memory_order_release);
}

#include "CAutoMemory.h"
#include "YvPortability.h"

#include <dirent.h>
#include <pthread.h>

#include <chrono>
#include <thread>

unsigned long GetCurrentThreadId() { return static_cast<unsigned long>(pthread_self()); }

void JYSLEEP_InTeRnAl(unsigned long milliseconds, const char*, int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct DIR_Wrapper {
    DIR* dir = nullptr;
};

DIR_Wrapper* OpenDirWrapper(const char* folder) {
    if (!folder) return nullptr;
    DIR* d = ::opendir(folder);
    if (!d) return nullptr;
    auto* w = new DIR_Wrapper;
    w->dir = d;
    return w;
}

bool ReadDirWrapper(DIR_Wrapper* handle, std::string& name) {
    if (!handle || !handle->dir) return false;
    while (dirent* e = ::readdir(handle->dir)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        name = n;
        return true;
    }
    return false;
}

void CloseDirAndChangeDir(DIR_Wrapper* held, DIR_Wrapper*) {
    if (!held) return;
    if (held->dir) ::closedir(held->dir);
    delete held;
}

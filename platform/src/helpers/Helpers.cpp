#include "CAutoMemory.h"
#include "YvBase64.h"
#include "YvPortability.h"

#include <openssl/evp.h>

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

std::string platform::base64Encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

/*
 * Stores passwords as text and recovers them, using AES-256-GCM with one key per installation.
 * Both directions fetch the key from its file on every call, and the first use creates that file.
 * The stored text is a prefix followed by the base64 of nonce, ciphertext and tag, so changing
 * that layout or losing the key file makes existing passwords unreadable. Clear text is handed on
 * in YVSecureText, which wipes itself when it ends.
 */
#include "YVPassword.h"
#include "YvFileOpen.h"

#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvBase64.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Marks the stored format; decrypt refuses text that does not begin with it.
const char kPrefix[] = "YVP1:";
// The sizes are those of AES-256-GCM: a 256-bit key, a 96-bit nonce and a 128-bit tag. They also
// fix the layout of stored passwords.
const size_t kKeySize = 32;
const size_t kNonceSize = 12;
const size_t kTagSize = 16;

// Held through the whole of loadKey, so threads of one process do not create the key file at the
// same time.
std::mutex g_keyLock;

bool b64decode(const std::string& text, std::vector<unsigned char>& out) {
    if (text.empty() || text.size() % 4 != 0) return false;
    out.assign(3 * text.size() / 4 + 1, 0);
    int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts the padding as decoded bytes. "TQ==" returns 3, and taking off its
    // two pad characters leaves the 1 real byte. The length check above makes both index accesses
    // valid.
    size_t pad = 0;
    if (text[text.size() - 1] == '=') ++pad;
    if (text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return true;
}

bool readAll(int fd, unsigned char* buf, size_t len) {
    size_t got = 0;
    while (got < len) {
        ssize_t n = ::read(fd, buf + got, len - got);
        if (n < 0 && errno == EINTR) continue;
        // End of file before `len` bytes is a failure too, so a key is never accepted half read.
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* buf, size_t len) {
    size_t put = 0;
    while (put < len) {
        ssize_t n = ::write(fd, buf + put, len - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        put += static_cast<size_t>(n);
    }
    return true;
}

// Reads the installation's key, creating it on first use.
bool loadKey(unsigned char key[kKeySize]) {
    EvDebug log;
    std::lock_guard<std::mutex> g(g_keyLock);
    std::string path = YVPassword::keyFilePath();
    if (path.empty()) {
        log.error("YVPassword::loadKey", "No installation is known; there is no password key.");
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing file leads to a new key. Any other error must not, because replacing an
    // existing key would make the stored passwords unreadable.
    if (fd < 0 && errno == ENOENT) {
        unsigned char fresh[kKeySize];
        if (RAND_bytes(fresh, sizeof fresh) != 1) return false;
        int wfd = platform::openForWrite(path, platform::WriteOpen::Own, 0600);
        if (wfd >= 0) {
            // The key must reach the disk before a password is encrypted with it. If that fails
            // the file is removed, so that a partial key does not block later calls.
            bool ok = writeAll(wfd, fresh, sizeof fresh) && ::fsync(wfd) == 0;
            ::close(wfd);
            YVSecureWipe(fresh, sizeof fresh);
            if (!ok) {
                ::unlink(path.c_str());
                log.error("YVPassword::loadKey", "Cannot write the password key file [%s].", path.c_str());
                return false;
            }
        } else if (errno != EEXIST) {
            YVSecureWipe(fresh, sizeof fresh);
            log.error("YVPassword::loadKey", "Cannot create the password key file [%s]: %s", path.c_str(),
                      std::strerror(errno));
            return false;
        }
        // EEXIST above means the file appeared after the first open, so its key is the one to use.
        // Whoever created the file, the key is read back from it and passes the same checks.
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        log.error("YVPassword::loadKey", "Cannot open the password key file [%s]: %s", path.c_str(),
                  std::strerror(errno));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Any permission bit for group or others rejects the file: 0600 passes, 0640 does not.
    if (ok && (st.st_mode & 077) != 0) {
        log.error("YVPassword::loadKey", "The password key file [%s] may be read by others; it is not used.",
                  path.c_str());
        ok = false;
    }
    if (ok && st.st_size != static_cast<off_t>(kKeySize)) {
        log.error("YVPassword::loadKey", "The password key file [%s] has the wrong size.", path.c_str());
        ok = false;
    }
    if (ok) ok = readAll(fd, key, kKeySize);
    ::close(fd);
    return ok;
}

}  // namespace

void YVSecureWipe(void* data, size_t size) {
    // Unlike a plain memset, OPENSSL_cleanse is not dropped by the optimizer when the memory is
    // not read again.
    if (data && size) OPENSSL_cleanse(data, size);
}

void YVSecureWipe(std::string& text) {
    if (!text.empty()) OPENSSL_cleanse(&text[0], text.size());
    text.clear();
}

YVSecureText::~YVSecureText() { wipe(); }
void YVSecureText::wipe() { YVSecureWipe(m_text); }
void YVSecureText::assign(const std::string& text) {
    // Wiped first, because the assignment may move the string to new memory and leave the old text
    // behind.
    wipe();
    m_text = text;
}

std::string YVPassword::keyFilePath() {
    std::string path;
    // A configured path wins. Otherwise the file lies in the base directory, and with no
    // installation home the result is empty, which loadKey reports as an error.
    if (YVPlatformInfo().getString("Security", "sPasswordKeyFile", path) && !path.empty()) return path;
    const char* focus = YVPI_Focus::getFocus();
    if (!focus || !*focus) return {};
    std::string base = YVPI_PlatformBase().getBaseHomeDirectory();
    ::mkdir(base.c_str(), 0755);
    return platform::joinPath(base, "password.key");
}

// Writes nonce, ciphertext and tag into one block. A text of 8 bytes makes 12 + 8 + 16 = 36 bytes,
// 48 base64 characters and, with the prefix, 53 in all. `stored` changes only on success.
bool YVPassword::encrypt(const std::string& clear, std::string& stored) {
    unsigned char key[kKeySize];
    if (!loadKey(key)) return false;
    std::vector<unsigned char> blob(kNonceSize + clear.size() + kTagSize);
    // GCM must not see the same nonce twice under one key, hence a random one for each call.
    // Encrypting the same password again therefore gives different text, so stored values cannot
    // be compared for equality.
    bool ok = RAND_bytes(blob.data(), kNonceSize) == 1;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    ok = ok && ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, blob.data()) == 1;
    ok = ok &&
         EVP_EncryptUpdate(ctx, blob.data() + kNonceSize, &len, reinterpret_cast<const unsigned char*>(clear.data()),
                           static_cast<int>(clear.size())) == 1;
    int fin = 0;
    ok = ok && EVP_EncryptFinal_ex(ctx, blob.data() + kNonceSize + len, &fin) == 1;
    // The tag exists only once the final step has run.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, blob.data() + kNonceSize + clear.size()) == 1;
    if (ctx) EVP_CIPHER_CTX_free(ctx);
    YVSecureWipe(key, sizeof key);
    if (!ok) return false;
    stored = kPrefix + platform::base64Encode(std::string(blob.begin(), blob.end()));
    return true;
}

bool YVPassword::decrypt(const std::string& stored, YVSecureText& clear) {
    const size_t prefixLen = sizeof kPrefix - 1;
    if (stored.compare(0, prefixLen, kPrefix) != 0) return false;
    std::vector<unsigned char> blob;
    // 28 bytes is the least a valid block can have; exactly 28 stands for an empty password.
    if (!b64decode(stored.substr(prefixLen), blob) || blob.size() < kNonceSize + kTagSize) return false;
    unsigned char key[kKeySize];
    if (!loadKey(key)) return false;
    size_t textLen = blob.size() - kNonceSize - kTagSize;
    std::string out(textLen, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, blob.data()) == 1;
    ok = ok && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(&out[0]), &len, blob.data() + kNonceSize,
                                 static_cast<int>(textLen)) == 1;
    // The final step compares this tag, so it must be set before. Until that step succeeds, `out`
    // holds unverified text and must not be handed on.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, blob.data() + kNonceSize + textLen) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(&out[0]) + len, &fin) == 1;
    if (ctx) EVP_CIPHER_CTX_free(ctx);
    YVSecureWipe(key, sizeof key);
    // A text with a NUL inside is refused, since a C string would end at it.
    if (!ok || out.find('\0') != std::string::npos) {
        YVSecureWipe(out);
        return false;
    }
    clear.assign(out);
    YVSecureWipe(out);
    return true;
}

// Returns 0 on success and -1 otherwise. Once the arguments are accepted, a failure leaves an
// empty string in the buffer.
int YVPassword::decrypt(const char* stored, char* buffer, size_t size) {
    if (!stored || !buffer || size == 0) return -1;
    buffer[0] = '\0';
    YVSecureText clear;
    if (!decrypt(std::string(stored), clear)) return -1;
    // The terminating NUL needs room as well: 8 characters take a buffer of 9. Text that does not
    // fit is refused, not cut.
    if (clear.size() + 1 > size) return -1;
    std::memcpy(buffer, clear.c_str(), clear.size() + 1);
    return 0;
}

bool pstring::getPlainPassword(YVSecureText& clear) const {
    clear.wipe();
    // No stored password counts as success with an empty text.
    return m_stored.empty() || YVPassword::decrypt(m_stored, clear);
}

// An empty result may be an empty password or a failure; only `ok` tells them apart.
bstring pstring::getPlainPassword(bool* ok) const {
    YVSecureText clear;
    bool good = getPlainPassword(clear);
    if (ok) *ok = good;
    return bstring(clear.str());
}

/*
 * Runs real servers as child processes so that tests can talk to them over loopback. The base
 * constructor makes a private folder; a start() puts its script or configuration there, forks the
 * server through launch() and waits until the port accepts a connection. The Python servers bind
 * port 0 and report the port they got through a file, while sshd is handed a port picked
 * beforehand. After that, the test learns what happened from files in the folder: mails, proxy
 * targets and server.log. Options such as TLS, login and refused recipients are read in start(),
 * so set them before calling it.
 */
#include "LoopbackServers.h"

#include "ProcessWait.h"

#include "TempInstallation.h"
#include "TestFiles.h"
#include "YVPlatformInfo.h"

#include <openssl/evp.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace loopback {

namespace {

// Prepended to the asyncio servers: writes the bound port where start()
// waits for it (renamed into place, so it is never read half-written).
const char kPublishPort[] = R"PY(
import os
def publish_port(port):
    with open(portfile + '.tmp', 'w') as f:
        f.write(str(port))
    os.rename(portfile + '.tmp', portfile)
)PY";

const char kSmtpScript[] = R"PY(
import asyncio, itertools, os, ssl, sys
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword
outdir, portfile, limit, cert, key, user, password, tlsmode, refused = sys.argv[1:10]
limit = int(limit)
refused = set(a for a in refused.split(',') if a)
counter = itertools.count(1)
class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in refused:
            return '550 5.1.1 <%s>: Recipient address rejected' % address
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        data = envelope.original_content or envelope.content
        if isinstance(data, str):
            data = data.encode('utf-8', 'surrogateescape')
        if limit and len(data) > limit:
            return '552 5.3.4 Message too big'
        n = next(counter)
        base = os.path.join(outdir, '%04d' % n)
        with open(base + '.env', 'w') as f:
            f.write('\n'.join(envelope.rcpt_tos) + '\n')
        with open(base + '.tls', 'w') as f:
            f.write('1' if session.ssl else '0')
        with open(base + '.tmp', 'wb') as f:
            f.write(data)
        os.rename(base + '.tmp', base + '.eml')
        return '250 OK'
def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
          and auth_data.password.decode() == password)
    return AuthResult(success=ok, handled=False)
def factory():
    kwargs = dict(data_size_limit=None, decode_data=False, hostname='sink.test')
    if cert:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(cert, key)
        kwargs.update(tls_context=ctx, require_starttls=(tlsmode == 'required'))
    if user:
        kwargs.update(authenticator=authenticator, auth_required=True, auth_require_tls=bool(cert))
    return SMTP(Handler(), **kwargs)
async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, '127.0.0.1', 0)
    publish_port(server.sockets[0].getsockname()[1])
    await server.serve_forever()
)PY";

// The port can be read before serve_forever() because creating the FTPServer already binds the
// socket. Only certfile is set for TLS, so that file must hold the private key as well. An empty
// cert argument selects plain FTP.
const char kFtpScript[] = R"PY(
import os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, portfile, user, password, cert = sys.argv[1:6]
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm='elradfmwMT')
if cert:
    from pyftpdlib.handlers import TLS_FTPHandler
    class Handler(TLS_FTPHandler):
        pass
    Handler.certfile = cert
    Handler.tls_control_required = True
    Handler.tls_data_required = True
else:
    class Handler(FTPHandler):
        pass
Handler.authorizer = auth
server = FTPServer(('127.0.0.1', 0), Handler)
port = server.socket.getsockname()[1]
with open(portfile + '.tmp', 'w') as f:
    f.write(str(port))
os.rename(portfile + '.tmp', portfile)
server.serve_forever()
)PY";

const char kProxyScript[] = R"PY(
import asyncio, os, sys
portfile, logfile = sys.argv[1], sys.argv[2]
async def pipe(reader, writer):
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            writer.write(data)
            await writer.drain()
    except Exception:
        pass
    finally:
        try:
            writer.close()
        except Exception:
            pass
async def handle(reader, writer):
    try:
        line = (await reader.readline()).decode('latin-1')
        while (await reader.readline()) not in (b'\r\n', b'\n', b''):
            pass
        parts = line.split()
        if len(parts) < 2 or parts[0].upper() != 'CONNECT':
            writer.write(b'HTTP/1.1 405 Method Not Allowed\r\n\r\n')
            await writer.drain()
            writer.close()
            return
        host, _, port = parts[1].rpartition(':')
        with open(logfile, 'a') as f:
            f.write(parts[1] + '\n')
        # Names under example.test exist only here: they lead to loopback.
        if not (host == '127.0.0.1' or host.endswith('.example.test')):
            writer.write(b'HTTP/1.1 403 Forbidden\r\n\r\n')
            await writer.drain()
            writer.close()
            return
        up_reader, up_writer = await asyncio.open_connection('127.0.0.1', int(port))
        writer.write(b'HTTP/1.1 200 Connection established\r\n\r\n')
        await writer.drain()
        await asyncio.gather(pipe(reader, up_writer), pipe(up_reader, writer))
    except Exception:
        try:
            writer.close()
        except Exception:
            pass
async def main():
    server = await asyncio.start_server(handle, '127.0.0.1', 0)
    publish_port(server.sockets[0].getsockname()[1])
    await server.serve_forever()
)PY";

// The server socket is bound and listening once the constructor returns, so the port file appears
// only when connections can already queue.
const char kHttpScript[] = R"PY(
import functools, http.server, os, sys
root, portfile = sys.argv[1], sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
with open(portfile + '.tmp', 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + '.tmp', portfile)
server.serve_forever()
)PY";

// Prints one record per line with tab-separated fields, which SmtpSink::parse() splits again.
// clean() turns tabs and line breaks into spaces, and text bodies travel as hex, so that no
// content can break this framing. The message is parsed twice: policy.default decodes encoded
// words in headers, while the older default policy leaves the subject as it was sent, for
// RAWSUBJECT.
const char kParseScript[] = R"PY(
import email, hashlib, sys
from email import policy
raw = open(sys.argv[1], 'rb').read()
msg = email.message_from_bytes(raw, policy=policy.default)
old = email.message_from_bytes(raw)
def clean(s):
    return str(s or '').replace('\t', ' ').replace('\r', ' ').replace('\n', ' ')
print('SUBJECT\t' + clean(msg['Subject']))
print('RAWSUBJECT\t' + clean(old['Subject']))
print('TO\t' + clean(msg['To']))
print('FROM\t' + clean(msg['From']))
print('CTYPE\t' + msg.get_content_type())
for part in msg.walk():
    if part.is_multipart():
        continue
    payload = part.get_payload(decode=True) or b''
    disp = part.get_content_disposition() or ''
    cid = clean(part.get('Content-ID', '')).strip().strip('<>')
    text = payload.hex() if part.get_content_maintype() == 'text' else ''
    print('\t'.join(['PART', part.get_content_type(), disp, clean(part.get_filename() or ''), cid,
                     hashlib.sha256(payload).hexdigest(), str(len(payload)), text]))
)PY";

// Replaces the whole file. The explicit chmod makes the mode exact whatever the umask is; its own
// result does not affect the return value.
bool writeText(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only at this point still shows in the
    // stream state returned below.
    out.close();
    ::chmod(path.c_str(), mode);
    return static_cast<bool>(out);
}

// Takes two digits at a time: "4869" gives "Hi". A lone last digit is dropped, and std::stoi
// throws on a pair that does not start with a hex digit.
std::string hexDecode(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Keeps empty fields, also at the end: "a\t\tb" gives three fields and "a\t" gives two. parse()
// depends on this, since a PART line for a non-text part ends in an empty field that must still
// count as the eighth.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = line.find('\t', start);
        out.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// A self-signed certificate (and its key in the same file when combined).
bool makeCertificate(const std::string& cert, const std::string& key, std::string& error) {
    std::string out;
    // -nodes leaves the key without a passphrase, so a server can load it unattended. The
    // subjectAltName entry is needed because clients connect to an IP address and check it against
    // that entry.
    if (runProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                    "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                   out) != 0) {
        error = "openssl could not make the certificate: " + out;
        return false;
    }
    return true;
}

}  // namespace

// The system interpreter comes first, so that another python3 earlier in PATH does not hide the
// one with the server modules. The bare name is looked up in PATH by execvp().
std::string python() {
    if (::access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
    return "python3";
}

// Binds port 0 so that the kernel picks a free port, reads the number back and closes the socket.
// Nothing reserves the port afterwards: another process may take it before the caller does, so
// callers need a retry. Returns 0 on failure.
int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        socklen_t len = sizeof a;
        // getsockname() overwrites the address with the one really bound; the port in it is in
        // network byte order.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) port = ntohs(a.sin_port);
    }
    ::close(fd);
    return port;
}

std::string readFileBytes(const std::string& path) { return testfiles::readFile(path); }

std::string sha256Hex(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        // High half first: the byte 0xaf gives index 10, 'a', then 15, 'f'. The lowercase result
        // can be compared directly with MailPart::sha256, which comes from Python's hexdigest().
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

// Output goes to a temporary file instead of a pipe, so a program that prints a lot cannot block
// on a full pipe while the parent merely waits for it to end. If execvp() fails, the child exits
// with 127, and that is the value returned.
int runProgram(const std::vector<std::string>& argv, std::string& output, int timeoutSeconds) {
    output.clear();
    if (argv.empty()) return -1;
    char tmpl[] = "/tmp/rpt-run-XXXXXX";
    int outFd = ::mkstemp(tmpl);
    if (outFd < 0) return -1;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(outFd);
        ::unlink(tmpl);
        return -1;
    }
    if (pid == 0) {
        ::dup2(outFd, 1);
        ::dup2(outFd, 2);
        // With an empty stdin, a program that asks a question reads end of file instead of waiting
        // on the terminal.
        int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) ::dup2(devnull, 0);
        // The pointers refer to the strings in argv, which stay alive in the child's copy of
        // memory until exec replaces it. execvp() finds the end of the list by the null pointer.
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(outFd);
    int status = 0;
    // On a time-out the child gets SIGKILL, which it cannot catch, so the blocking waitpid() that
    // reaps it returns. The output written up to then is still handed back, which helps to see
    // where it hung.
    if (!waitForChild(pid, status, std::chrono::seconds(timeoutSeconds))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        output = readFileBytes(tmpl);
        ::unlink(tmpl);
        return -1;
    }
    output = readFileBytes(tmpl);
    ::unlink(tmpl);
    // A normal exit with 3 returns 3; death by a signal has no exit status and returns -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ServerProcess::ServerProcess(const std::string& tag) {
    std::string t = "/tmp/rpt-" + tag + "-XXXXXX";
    // mkdtemp() replaces the X characters in place, so it needs a writable, null-terminated copy.
    // If it fails, m_folder stays empty, and that is what makes a later start() return false.
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) m_folder = buf.data();
    ::chmod(m_folder.c_str(), 0755);
}

// The server is stopped before its folder is removed, so it cannot write into a tree that is being
// deleted.
ServerProcess::~ServerProcess() {
    stop();
    const char* keep = std::getenv("RPT_KEEP_TEMP");
    if (!(keep && std::string(keep) == "1") && !m_folder.empty()) removeTempTree(m_folder);
}

void ServerProcess::stop() {
    // Makes repeated calls harmless. It also matters for kill(), where -1 would signal every
    // process the user may signal and 0 the test's own process group.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // The server gets five seconds to end after SIGTERM before it is killed. m_pid is reset once
    // the child is reaped, because the kernel may then give that number to another process.
    if (waitForChild(m_pid, status, std::chrono::seconds(5))) {
        m_pid = -1;
        return;
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string ServerProcess::logText() const { return readFileBytes(m_folder + "/server.log"); }

// True means only that the fork worked. A program that cannot be executed ends its child with 127,
// which endedAtStart() notices during the wait that follows.
bool ServerProcess::launch(const std::vector<std::string>& argv) {
    std::string logPath = m_folder + "/server.log";
    pid_t pid = ::fork();
    if (pid < 0) {
        m_error = "fork failed";
        return false;
    }
    if (pid == 0) {
        // Append mode keeps the output of earlier launches in the same folder, as when
        // SftpServer::start() tries several ports.
        int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        // Besides the empty stdin, the child gets a process group of its own below, so a Ctrl-C in
        // the terminal reaches the tests but not the server directly.
        int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) ::dup2(devnull, 0);
        ::setpgid(0, 0);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    m_pid = pid;
    return true;
}

bool ServerProcess::endedAtStart() {
    int status = 0;
    // WNOHANG makes waitpid() return 0 while the server still runs. When it returns the pid, the
    // child has also been reaped, so m_pid must be cleared: running() turns false and stop() has
    // nothing left to signal.
    if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
    m_pid = -1;
    m_error = "the server ended at start: " + logText();
    return true;
}

bool ServerProcess::waitForPortFile(const std::string& path, int timeoutSeconds) {
    // The server writes its port when it listens; it may also end at start.
    std::string text;
    // The folder is watched because the port file appears there by a rename: for
    // "/tmp/rpt-smtp-abc123/port" it is "/tmp/rpt-smtp-abc123".
    const std::string folder = path.substr(0, path.rfind('/'));
    // The condition stores what it read in text, so the content that ended the wait is the content
    // parsed below.
    waitForFolder(
        folder, [&] { return !(text = readFileBytes(path)).empty(); }, std::chrono::seconds(timeoutSeconds), m_pid);
    if (!text.empty()) {
        // atoi() gives 0 for text that is not a number, which counts as failure. Listening gets a
        // time limit of its own, so the whole call can take up to about twice timeoutSeconds.
        m_port = std::atoi(text.c_str());
        return m_port > 0 && waitForListening(timeoutSeconds);
    }
    if (endedAtStart()) return false;
    m_error = "the server did not come up: " + logText();
    return false;
}

// Tries a real connection about every 20 ms and closes it at once, so the server sees at least one
// client that says nothing. m_port must be set before the call. The steady clock keeps the
// deadline right if the system time is changed.
bool ServerProcess::waitForListening(int timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(m_port));
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (ok) return true;
        // A server that has ended will not start listening, so this saves waiting for the deadline
        // and puts its log in m_error.
        if (endedAtStart()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_error = "the server does not listen: " + logText();
    return false;
}

// ---------------------------------------------------------------- SMTP

SmtpSink::SmtpSink(size_t maxMessageBytes) : ServerProcess("smtp"), m_limit(maxMessageBytes) {}

bool SmtpSink::start() {
    if (m_folder.empty()) return false;
    std::string script = m_folder + "/sink.py";
    ::mkdir((m_folder + "/mail").c_str(), 0755);
    // publish_port() is defined after main() in the joined script. That works because Python looks
    // the name up when main() runs, and asyncio.run() is the last line.
    writeText(script, std::string(kSmtpScript) + kPublishPort + "asyncio.run(main())\n");
    std::string portFile = m_folder + "/port";
    // Both stay empty without STARTTLS; the script takes an empty cert as "no TLS" and then
    // ignores the TLS mode.
    std::string cert, key;
    if (m_startTls != StartTls::None) {
        cert = certFile();
        key = m_folder + "/key.pem";
        if (!makeCertificate(cert, key, m_error)) return false;
    }
    std::string refused;
    // Joins with commas for the script to split: "a" and "b" become "a,b". An address that
    // contains a comma would be split in two.
    for (const auto& a : m_refused) refused += (refused.empty() ? "" : ",") + a;
    // The order must match the script's unpacking. Empty values still arrive as arguments, since
    // no shell is involved, so the positions hold.
    if (!launch({python(), script, m_folder + "/mail", portFile, std::to_string(m_limit), cert, key, m_user, m_password,
                 m_startTls == StartTls::Required ? "required" : "offered", refused}))
        return false;
    return waitForPortFile(portFile);
}

std::vector<std::string> SmtpSink::messageFiles() const {
    std::vector<std::string> out;
    if (DIR* d = ::opendir((m_folder + "/mail").c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            // Unfinished .tmp files and the .env and .tls companions are passed over. The size
            // check keeps the subtraction from going below zero.
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".eml") == 0) out.push_back(m_folder + "/mail/" + n);
        }
        ::closedir(d);
    }
    // readdir() returns names in no fixed order. The numbers are padded to four digits, so sorting
    // by name gives arrival order up to message 9999.
    std::sort(out.begin(), out.end());
    return out;
}

size_t SmtpSink::messageCount() const { return messageFiles().size(); }

// Counts all messages since the sink started, not since this call: a test waiting for its second
// mail passes 2.
bool SmtpSink::waitForMessages(size_t count, int timeoutSeconds) const {
    return waitForFolder(
        m_folder + "/mail", [&] { return messageCount() >= count; }, std::chrono::seconds(timeoutSeconds));
}

// Returns the first match or null. The pointer leads into parts, so it is valid only while this
// ParsedMail lives and parts is unchanged. An empty name finds the first part without a file name,
// often the body.
const MailPart* ParsedMail::find(const std::string& filename) const {
    for (const auto& p : parts) {
        if (p.filename == filename) return &p;
    }
    return nullptr;
}

// The index starts at 0 in arrival order. Check parsed before using the result: an index past the
// end returns an empty mail, and a failed script returns one with just raw, envelopeTo and
// encrypted filled.
ParsedMail SmtpSink::parse(size_t index) const {
    ParsedMail m;
    std::vector<std::string> files = messageFiles();
    if (index >= files.size()) return m;
    m.raw = readFileBytes(files[index]);
    // Swaps the four characters ".eml" for the companion's ending: "0001.eml" leads to "0001.env",
    // and below to "0001.tls".
    std::string env = readFileBytes(files[index].substr(0, files[index].size() - 4) + ".env");
    m.encrypted = readFileBytes(files[index].substr(0, files[index].size() - 4) + ".tls") == "1";
    std::istringstream envIn(env);
    for (std::string line; std::getline(envIn, line);) {
        if (!line.empty()) m.envelopeTo.push_back(line);
    }
    std::string script = m_folder + "/parse.py";
    writeText(script, kParseScript);
    std::string out;
    if (runProgram({python(), script, files[index]}, out) != 0) return m;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f = splitTabs(line);
        if (f.empty()) continue;
        if (f[0] == "SUBJECT" && f.size() > 1)
            m.subject = f[1];
        else if (f[0] == "RAWSUBJECT" && f.size() > 1)
            m.rawSubject = f[1];
        else if (f[0] == "TO" && f.size() > 1)
            m.to = f[1];
        else if (f[0] == "FROM" && f.size() > 1)
            m.from = f[1];
        else if (f[0] == "CTYPE" && f.size() > 1)
            m.contentType = f[1];
        else if (f[0] == "PART" && f.size() >= 8) {
            MailPart p;
            p.contentType = f[1];
            p.disposition = f[2];
            p.filename = f[3];
            p.contentId = f[4];
            p.sha256 = f[5];
            p.size = static_cast<size_t>(std::stoull(f[6]));
            // The script sends hex only for text parts, so text is empty for others; compare those
            // by sha256 and size.
            p.text = hexDecode(f[7]);
            m.parts.push_back(p);
        }
    }
    // Set last, so it is true only when the script succeeded and its whole output was read.
    m.parsed = true;
    return m;
}

// ---------------------------------------------------------------- FTP

FtpServer::FtpServer(const std::string& user, const std::string& password)
    : ServerProcess("ftp"), m_user(user), m_password(password) {}

bool FtpServer::start() {
    if (m_folder.empty()) return false;
    ::mkdir(root().c_str(), 0755);
    std::string script = m_folder + "/ftpd.py";
    writeText(script, kFtpScript);
    std::string portFile = m_folder + "/port";
    // Stays empty without useTls(), which makes the script serve plain FTP.
    std::string combined;
    if (m_tls) {
        std::string key = m_folder + "/key.pem";
        if (!makeCertificate(certFile(), key, m_error)) return false;
        combined = m_folder + "/combined.pem";
        // The script hands the server a single file, so certificate and key are joined. Mode 0600
        // because it holds the private key.
        writeText(combined, readFileBytes(certFile()) + readFileBytes(key), 0600);
    }
    if (!launch({python(), script, root(), portFile, m_user, m_password, combined})) return false;
    return waitForPortFile(portFile);
}

// ---------------------------------------------------------------- proxy

ConnectProxy::ConnectProxy() : ServerProcess("proxy") {}

bool ConnectProxy::start() {
    if (m_folder.empty()) return false;
    std::string script = m_folder + "/proxy.py";
    writeText(script, std::string(kProxyScript) + kPublishPort + "asyncio.run(main())\n");
    std::string portFile = m_folder + "/port";
    if (!launch({python(), script, portFile, m_folder + "/tunnels"})) return false;
    return waitForPortFile(portFile);
}

// Gives the targets as the clients asked for them, including those the proxy answered with 403.
std::vector<std::string> ConnectProxy::tunnels() const {
    std::vector<std::string> out;
    std::istringstream in(readFileBytes(m_folder + "/tunnels"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// ---------------------------------------------------------------- HTTP

HttpServer::HttpServer() : ServerProcess("http") {}

// root() is created here, so put the files to be served there after start(), or create the folder
// first; an existing one is kept.
bool HttpServer::start() {
    if (m_folder.empty()) return false;
    ::mkdir(root().c_str(), 0755);
    std::string script = m_folder + "/httpd.py";
    writeText(script, kHttpScript);
    std::string portFile = m_folder + "/port";
    if (!launch({python(), script, root(), portFile})) return false;
    return waitForPortFile(portFile);
}

// ---------------------------------------------------------------- SFTP

SftpServer::SftpServer() : ServerProcess("sftp") {
    // Asks the system for the account of the real user id instead of relying on an environment
    // variable. getpwuid() returns null when the id has no entry, as can happen in containers.
    struct passwd* pw = ::getpwuid(::getuid());
    m_user = pw ? pw->pw_name : "root";
}

bool SftpServer::start() {
    if (m_folder.empty()) return false;
    const char* sshd = "/usr/sbin/sshd";
    if (::access(sshd, X_OK) != 0) {
        m_error = "OpenSSH's sshd is not installed";
        return false;
    }
    ::mkdir(root().c_str(), 0755);
    std::string out;
    // host_key identifies the server and client_key logs the test in. other_host_key is never
    // given to sshd; it serves only for the known-hosts file that must not match. The empty -N
    // value means no passphrase, so nothing prompts.
    for (const char* key : {"host_key", "other_host_key", "client_key"}) {
        std::string path = m_folder + "/" + key;
        if (runProgram({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", key, "-f", path}, out) != 0) {
            m_error = "ssh-keygen failed: " + out;
            return false;
        }
    }
    writeText(m_folder + "/authorized_keys", readFileBytes(publicKeyFile()), 0600);
    if (::getuid() == 0) ::mkdir("/run/sshd", 0755);  // sshd's privilege separation folder
    // sshd is told its port in the configuration, and another process may take that port between
    // the check and sshd's own bind. Each attempt therefore picks a new port and rewrites every
    // file that contains it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freeLoopbackPort();
        std::string hostLine = "[127.0.0.1]:" + std::to_string(m_port) + " ";
        std::string hostPub = readFileBytes(m_folder + "/host_key.pub");
        std::string otherPub = readFileBytes(m_folder + "/other_host_key.pub");
        writeText(knownHostsFile(), hostLine + hostPub);
        // Same address and port but a key the server does not have, so a client that checks it
        // sees a host key mismatch.
        writeText(otherKnownHostsFile(), hostLine + otherPub);
        std::ostringstream cfg;
        // StrictModes is off because sshd would otherwise reject an authorized_keys file below a
        // world-writable folder such as /tmp. prohibit-password still lets root in with a key,
        // which is needed when the tests run as root. ForceCommand keeps every login to SFTP,
        // without a shell.
        cfg << "Port " << m_port << "\n"
            << "ListenAddress 127.0.0.1\n"
            << "HostKey " << m_folder << "/host_key\n"
            << "PidFile " << m_folder << "/sshd.pid\n"
            << "AuthorizedKeysFile " << m_folder << "/authorized_keys\n"
            << "PubkeyAuthentication yes\n"
            << "PasswordAuthentication no\n"
            << "KbdInteractiveAuthentication no\n"
            << "UsePAM no\n"
            << "StrictModes no\n"
            << "PermitRootLogin prohibit-password\n"
            << "AllowUsers " << m_user << "\n"
            << "AllowTcpForwarding no\n"
            << "X11Forwarding no\n"
            << "Subsystem sftp internal-sftp\n"
            << "ForceCommand internal-sftp\n"
            << "LogLevel VERBOSE\n";
        writeText(m_folder + "/sshd_config", cfg.str());
        // -D keeps sshd in the foreground, so the forked pid stays the server's own, as stop() and
        // endedAtStart() need. -e sends its log to stderr and so into server.log.
        if (!launch({sshd, "-D", "-e", "-f", m_folder + "/sshd_config"})) return false;
        if (waitForListening(20)) return true;
        // Ends a server that is still running but did not listen in time; one that had already
        // ended was reaped, and this does nothing. After the last attempt m_error keeps that
        // attempt's reason.
        stop();
    }
    return false;
}

// Call it after sink.start(): until then port() is 0, and that would be written into the settings.
void useSmtpSink(TempInstallation& inst, const SmtpSink& sink, const std::string& sender) {
    inst.setSetting("Mail", "sSMTPServer", "127.0.0.1");
    inst.setSetting("Mail", "nSMTPPort", std::to_string(sink.port()));
    inst.setSetting("Mail", "sSenderAddress", sender);
}

}  // namespace loopback

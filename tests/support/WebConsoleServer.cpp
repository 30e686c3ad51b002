#include "WebConsoleServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "TempInstallation.h"
#include "TestFiles.h"

namespace loopback {

namespace {

// The request is logged before the reply, so a client that has its answer finds its request in the
// log; Stall logs it too, then sleeps without replying. Routes are read once at launch and tried
// in order, the first matching prefix winning. "{n}" in a body becomes the number of requests
// logged so far. The default reply is written by hand so that the odd header spelling reaches the
// client unchanged. Port 0 lets the system choose a free port, and the rename keeps a reader from
// seeing a half-written port file.
const char kConsoleScript[] = R"PY(
import http.server, json, os, ssl, sys, time
mode, cert, key, body_file, log_file, portfile = sys.argv[1:7]
routes = []
routes_file = os.path.join(os.path.dirname(body_file), 'routes')
if os.path.exists(routes_file):
    for line in open(routes_file):
        prefix, status, name = line.rstrip('\n').split('\t')
        routes.append((prefix, int(status), name))
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def log_message(self, *a):
        pass
    def do_GET(self):
        with open(log_file, 'a') as f:
            f.write(json.dumps({'target': self.path, 'headers': list(self.headers.items())}) + '\n')
        if mode == 'Stall':
            time.sleep(60)
            return
        with open(log_file) as f:
            count = sum(1 for _ in f)
        for prefix, status, name in routes:
            if self.path.startswith(prefix):
                body = open(name, 'rb').read().replace(b'{n}', str(count).encode())
                self.send_response(status)
                self.send_header('Content-Type', 'text/plain')
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                self.wfile.flush()
                return
        body = open(body_file, 'rb').read() if os.path.exists(body_file) else ('REPORT ' + self.path).encode()
        body = body.replace(b'{n}', str(count).encode())
        lines = ['HTTP/1.1 200 OK', 'Content-Type: application/octet-stream', 'Content-Length: %d' % len(body),
                 'Set-Cookie: session=SECRETCOOKIE']
        if mode == 'Deliver':
            lines.append('Content-Disposition: attachment; filename="report.bin"')
        elif mode == 'OddDisposition':
            lines.append('content-DISPOSITION :  Attachment ; filename="report.bin"')
        self.wfile.write(('\r\n'.join(lines) + '\r\n\r\n').encode() + body)
        self.wfile.flush()
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
server.socket = ctx.wrap_socket(server.socket, server_side=True)
with open(portfile + '.tmp', 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + '.tmp', portfile)
server.serve_forever()
)PY";

// The script compares these very strings, so both sides must change together. NoDisposition
// matches none of its branches and so gets no Content-Disposition line.
const char* modeName(WebConsoleServer::Mode m) {
    switch (m) {
        case WebConsoleServer::Deliver: return "Deliver";
        case WebConsoleServer::OddDisposition: return "OddDisposition";
        case WebConsoleServer::NoDisposition: return "NoDisposition";
        case WebConsoleServer::Stall: return "Stall";
    }
    return "Deliver";
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The test CA of this program, made once.
std::string g_caFolder;
// Why the CA could not be made. g_caFolder is set only once the CA is complete, so an empty folder
// name means that there is none.
std::string g_caError;

bool makeCa() {
    static std::once_flag once;
    // A failure returns normally and so uses up the once_flag: later calls do not try again, and
    // each server reports the same error.
    std::call_once(once, [] {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char name[] = "/tmp/rpt_test_ca_XXXXXX";
        if (!::mkdtemp(name)) {
            g_caError = "no folder for the test CA";
            return;
        }
        std::string out;
        const std::string folder = name;
        // -nodes leaves the key without a passphrase, so openssl does not stop to ask for one.
        if (runProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", folder + "/ca.key",
                        "-out", folder + "/ca.pem", "-days", "2", "-subj", "/CN=Report Test CA"},
                       out) != 0) {
            g_caError = "openssl could not make the CA: " + out;
            return;
        }
        g_caFolder = folder;
        // Registered after g_caFolder was constructed, so at exit it runs before that string is
        // destroyed.
        std::atexit([] { removeTempTree(g_caFolder); });
    });
    return !g_caFolder.empty();
}

}  // namespace

std::string WebConsoleServer::caFile() {
    // Makes the CA if no server has done so yet, so a client can be given the path before start().
    makeCa();
    return g_caFolder + "/ca.pem";
}

std::string ConsoleRequest::header(const std::string& name) const {
    // Header names are compared without regard to case, and the first match wins. An empty value
    // and a missing header both give ""; has() tells them apart.
    for (const auto& h : headers)
        if (lower(h.first) == lower(name)) return h.second;
    return "";
}

bool ConsoleRequest::has(const std::string& name) const {
    for (const auto& h : headers)
        if (lower(h.first) == lower(name)) return true;
    return false;
}

std::vector<std::string> ConsoleRequest::queryKeys() const {
    std::vector<std::string> keys;
    const size_t q = target.find('?');
    if (q == std::string::npos) return keys;
    // "/r?a=1&b&a=2" gives a, b, a: order and repeats are kept, and a pair without '=' is a key as
    // a whole. Percent escapes are not decoded.
    std::stringstream ss(target.substr(q + 1));
    std::string pair;
    while (std::getline(ss, pair, '&')) keys.push_back(pair.substr(0, pair.find('=')));
    return keys;
}

std::string ConsoleRequest::query(const std::string& key) const {
    const size_t q = target.find('?');
    if (q == std::string::npos) return "";
    std::stringstream ss(target.substr(q + 1));
    std::string pair;
    while (std::getline(ss, pair, '&')) {
        const size_t eq = pair.find('=');
        // Only the first '=' splits the pair, so "k=a=b" gives "a=b" for k. With repeated keys the
        // first one counts.
        if (pair.substr(0, eq) == key) return eq == std::string::npos ? "" : pair.substr(eq + 1);
    }
    return "";
}

WebConsoleServer::WebConsoleServer(Mode mode) : ServerProcess("console"), m_mode(mode) {}

bool WebConsoleServer::start() {
    // With an empty folder the paths below would point to the root of the file system.
    if (m_folder.empty()) return false;
    if (!makeCa()) {
        m_error = g_caError;
        return false;
    }
    std::string out;
    const std::string key = m_folder + "/server.key", csr = m_folder + "/server.csr", cert = m_folder + "/server.pem";
    if (runProgram(
            {"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1"},
            out) != 0) {
        m_error = "openssl could not make the request: " + out;
        return false;
    }
    // TLS clients match an IP address against the subjectAltName, so the common name alone would
    // not be enough.
    testfiles::writeFile(m_folder + "/ext.cnf", "subjectAltName=IP:127.0.0.1\n");
    std::vector<std::string> sign = {
        "openssl", "x509", "-req", "-in", csr, "-out", cert, "-days", "2", "-extfile", m_folder + "/ext.cnf"};
    // Signed with its own key, the certificate does not lead to the test CA, so a client that
    // trusts only this CA refuses it. Otherwise the CA signs, with the serial file in this
    // server's folder so that servers do not share one.
    if (m_untrusted) {
        sign.insert(sign.end(), {"-signkey", key});
    } else {
        sign.insert(sign.end(), {"-CA", g_caFolder + "/ca.pem", "-CAkey", g_caFolder + "/ca.key", "-CAcreateserial",
                                 "-CAserial", m_folder + "/ca.srl"});
    }
    if (runProgram(sign, out) != 0) {
        m_error = "openssl could not sign the certificate: " + out;
        return false;
    }
    // Without this file the script answers "REPORT " and the request's target, so an empty m_body
    // selects that reply.
    if (!m_body.empty()) testfiles::writeFile(m_folder + "/body", m_body);
    std::string routes;
    for (size_t i = 0; i < m_routes.size(); ++i) {
        // Each body gets a file of its own and may hold any bytes. A prefix must not hold a tab or
        // a line end, because the script splits each line into exactly three fields.
        const std::string name = m_folder + "/route" + std::to_string(i);
        testfiles::writeFile(name, m_routes[i].body);
        routes += m_routes[i].prefix + "\t" + std::to_string(m_routes[i].status) + "\t" + name + "\n";
    }
    if (!routes.empty()) testfiles::writeFile(m_folder + "/routes", routes);
    const std::string script = m_folder + "/console.py";
    testfiles::writeFile(script, kConsoleScript);
    const std::string portFile = m_folder + "/port";
    // The six arguments after the script must keep the order in which it unpacks sys.argv[1:7].
    if (!launch(
            {python(), script, modeName(m_mode), cert, key, m_folder + "/body", m_folder + "/requests.log", portFile}))
        return false;
    // The script writes the port file only when its socket listens and TLS is set up, so a client
    // can connect as soon as this returns true.
    return waitForPortFile(portFile);
}

std::vector<ConsoleRequest> WebConsoleServer::requests() const {
    std::vector<ConsoleRequest> out;
    std::string parsed;
    // python3 turns the JSON lines into tab-separated lines for us.
    const std::string log = m_folder + "/requests.log";
    // The log is made by the first request, so no log means that none has come.
    if (!testfiles::exists(log)) return out;
    const std::string conv =
        "import json,sys\n"
        "for line in open(sys.argv[1]):\n"
        "    r=json.loads(line)\n"
        "    print('T\\t'+r['target'])\n"
        "    for k,v in r['headers']: print('H\\t'+k+'\\t'+v)\n";
    if (runProgram({python(), "-c", conv, log}, parsed) != 0) return out;
    std::stringstream ss(parsed);
    std::string line;
    while (std::getline(ss, line)) {
        // A T line starts a new request and the H lines after it add its headers, in the order
        // received.
        if (line.compare(0, 2, "T\t") == 0) {
            out.emplace_back();
            out.back().target = line.substr(2);
        } else if (line.compare(0, 2, "H\t") == 0 && !out.empty()) {
            // In "H\tHost\tx" the next tab is at 6, so the name is the 4 characters from 2. Later
            // tabs stay in the value.
            const size_t tab = line.find('\t', 2);
            out.back().headers.emplace_back(line.substr(2, tab - 2), line.substr(tab + 1));
        }
    }
    return out;
}

}  // namespace loopback

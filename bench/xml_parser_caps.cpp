// The parser of documents from outside (CNSafeXml.h) on hostile documents
// under its byte cap: job parameters made of many processing instructions,
// comments or CDATA sections, stored options with one huge attribute value
// or text, and a value made of many URLs for the log's redaction.
//
// Each case runs in a child process of its own: the seconds of
// CNMessageBase::unserialize (the road of job parameters and stored
// options), whether it was read or refused, the seconds of CNXmlForLog (the
// redacted form the job log writes) and the child's peak resident memory.
//
//   xml_parser_caps [megabytes]     (the size of the huge value, default 15)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "CNMessageBase.h"

namespace {

const char* const kParams = "JobManager::BriskReplicatorODSParam";
const char* const kOptions = "TMMsg::JobOption";

std::string repeated(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    while (times--) out += piece;
    return out;
}

std::string params(const std::string& inside) {
    return "<JobManager_BriskReplicatorODSParam jobId=\"1\" argLine=\"-j 1\">" + inside +
           "</JobManager_BriskReplicatorODSParam>";
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Case {
    const char* what;
    const char* className;
    std::function<std::string()> document;
};

void runCase(const Case& c) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string doc = c.document();
        CNMessageBase message(c.className);
        int rc = 0;
        const double read = seconds([&] { rc = message.unserialize(doc); });
        size_t logBytes = 0;
        const double log = seconds([&] { logBytes = CNXmlForLog(doc, 2000).size(); });
        struct rusage ru;
        getrusage(RUSAGE_SELF, &ru);
        std::printf("%-48s %6.2f MB  %-7s in %7.3f s  log form %7.3f s (%zu bytes)  peak %4ld MB\n", c.what,
                    doc.size() / 1e6, rc == 0 ? "read" : "refused", read, log, logBytes, ru.ru_maxrss / 1024);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 15;
    const size_t huge = mb * 1000 * 1000;
    const Case cases[] = {
        {"job parameters, 100,000 processing instructions", kParams,
         [] { return params(repeated("<?a b?>", 100000)); }},
        {"job parameters, 100,000 comments", kParams, [] { return params(repeated("<!--c-->", 100000)); }},
        {"job parameters, 100,000 CDATA sections", kParams,
         [] { return params(repeated("<![CDATA[c]]>", 100000)); }},
        {"job parameters, 100,000 URLs in one value", kParams,
         [] { return "<JobManager_BriskReplicatorODSParam jobId=\"1\" argLine=\"" + repeated("a://b ", 100000) + "\"/>"; }},
        {"stored options, one huge attribute value", kOptions,
         [huge] { return "<TMMsg_JobOption><reportJobOption description=\"" + std::string(huge, 'a') +
                         "\"/></TMMsg_JobOption>"; }},
        {"stored options, one huge text", kOptions,
         [huge] { return "<TMMsg_JobOption>" + std::string(huge, 'a') + "</TMMsg_JobOption>"; }},
        {"stored options, one huge CDATA section", kOptions,
         [huge] { return "<TMMsg_JobOption><![CDATA[" + std::string(huge, 'a') + "]]></TMMsg_JobOption>"; }},
    };
    // The message descriptions and the parser are set up once, before the
    // children are made: each child times only its document.
    CNMessageBase warmParams(kParams), warmOptions(kOptions);
    CNXmlForLog("<a/>", 100);
    std::printf("%-48s %9s  %s\n", "document", "size", "unserialize, CNXmlForLog, peak resident memory");
    for (const Case& c : cases) runCase(c);
    return 0;
}

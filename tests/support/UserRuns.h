// Demo report tasks run as another user of the demo, and what that user may
// not see: the tests of the rights of a report kind run its tasks as a
// restricted user (mlee, user 3, or jsmith, user 2) and look for the names
// of what the user may not see in the report files.
//
//   expectOnlyWhatUserSees(home, {77161, 7716, 3, {"fileserver01"}});
//
// or step by step:
//
//   runTaskAsUser(db, 77161, 3);
//   const std::vector<std::string> hidden = namesHiddenFrom(db, 3);
//   EXPECT_EQ(wholeWordsIn(text, hidden), std::vector<std::string>{});
#pragma once

#include <string>
#include <vector>

// Makes the stored task run as `userId`: its owner, its user and every
// userId attribute of its options (a failed test when it cannot).
void runTaskAsUser(const std::string& dbPath, long long task, int userId);

// The names of what `userId` may not see, as the sweep's rights check
// reads them from the demo's rights views (sweep::domainNames): clients and
// media agents, storage policies and their copies, deduplication stores,
// libraries (name and alias), drive pools, mount paths and drives (by their
// library) and media (by their library and their copy's storage policy);
// users and user groups, which
// the sweep looks for only where the domain's users are listed, are left
// out.  A name that anything the user may see carries counts as seen.
std::vector<std::string> namesHiddenFrom(const std::string& dbPath, int userId);

// The names of `names` that `text` holds as whole words: neither neighbour
// is a letter, a digit, '_' or '-'.  In the order of `names`.
std::vector<std::string> wholeWordsIn(const std::string& text, const std::vector<std::string>& names);

// The text without the report header's naming of the management server
// ("Management server: NAME" in HTML and text, serverName="NAME" in XML):
// every report names it, whoever reads it.
std::string withoutServerName(const std::string& text, const std::string& serverName);

struct UserRunCase {
    long long task;                  // run as job `task`
    int type;                        // its report type
    int userId;                      // the user it runs as
    std::vector<std::string> shows;  // what the user may see and the report must still show
};
// Runs the case's task as its user through the host on the installation at
// `home` (its database changed for good), and checks that the run succeeds,
// that its report files name nothing of namesHiddenFrom (the management
// server in the header aside) and that they show every text of `shows`.
void expectOnlyWhatUserSees(const std::string& home, const UserRunCase& c);

// The text of every report file of the task run as `userId` through the
// host on the installation at `home` (its database changed for good); a
// failed test when the run does not succeed.
std::string reportTextAsUser(const std::string& home, long long task, int type, int userId);

// Media that the user may not see by the media rule (a medium by its library
// and its copy's storage policy): the administrator's run of the task names
// each of them, the user's none, where it reads "Hidden from this user".
struct HiddenMediaCase {
    long long task;
    int type;
    int userId;
    std::vector<std::string> media;
};
void expectMediaHiddenFromUser(const std::string& home, const HiddenMediaCase& c);

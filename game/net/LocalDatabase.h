#pragma once

#include <optional>
#include <string>
#include <vector>

// The local cache of friends, the weekly ranking and the mailbox: "save.db" in the writable
// directory. The server stays the source of truth; these tables only let screens list what
// they show without a round trip.
//
// Every operation opens the file, runs its statements and closes it again, so no handle
// outlives a call. A file that cannot be opened skips the operation; a failing statement
// leaves its table as it was. Every value reaches SQLite as a bound parameter. A damaged file
// (not a database, or failing SQLite's quick check when first opened in a run) is kept aside
// as "save.db.corrupt-<time>", one line on the standard error says so, and the cache starts
// again with empty tables.
namespace LocalDatabase {

struct Contact {
    std::string parloUserId;
    std::string gameUserId;   // empty when the contact has not registered with the game
    std::string displayName;  // empty when the server sent null
    std::string imageUrl;
};

struct RankingEntry {
    std::string gameUserId;
    int highScore = 0;
};

struct RankingListRow {
    std::string gameUserId;
    std::string displayName;
    std::string imageUrl;
    int highScore = 0;
    int presentDatetime = 0;
    std::string parloUserId;
};

// The row a final score reached in the ranking-up search, with its place counted from 1.
struct ReachedRow {
    int position = 0;
    std::string displayName;
    std::string imageUrl;
    int highScore = 0;
};

struct InviteCandidate {
    std::string parloUserId;
    std::string displayName;
    std::string imageUrl;
    std::string gameUserId;
};

struct RequestCandidate {
    std::string displayName;
    std::string imageUrl;
    std::string gameUserId;
    std::string parloUserId;
};

struct NewMail {
    int type = 0;
    int logId = 0;
    int datetime = 0;
    int itemId = 0;
    int number = 0;
    std::string fromUserId;
    int wasPresent = 0;
    int requestId = 0;
};

struct MailRow {
    int type = 0;
    int logId = 0;
    int datetime = 0;
    int itemId = 0;
    int number = 0;
    int wasPresent = 0;
    int requestId = 0;
    std::string gameUserId;  // of the sender's contact row; empty when the sender is no contact
    std::string displayName;
    std::string imageUrl;
    int id = 0;
};

// The file: the engine's writable directory + "save.db".
std::string path();

// The five tables, created if missing and then emptied (a fresh profile).
void reset();
// The five tables created if missing; rows are kept.
void createTables();
// Friends and rankings forgotten (a former messenger player continues as a guest).
void clearSocial();

// Contacts rewritten: all rows deleted, then the player's own row and every contact in order.
// Status rows are only added (the player's with install_flg 1, contacts' with 0), so flags and
// times of known contacts survive the refresh.
void writeContacts(const Contact& self, const std::vector<Contact>& contacts);
// install_flg = 1 for these messenger ids.
void markInstalled(const std::vector<std::string>& parloUserIds);
// A guest's own rows: contact, status with install_flg 1, and a ranking row with score 0 if none.
void writeGuest(const Contact& self);

void clearRankings();
void replaceRankings(const std::vector<RankingEntry>& rows);
// Ranking rows of players who play, joined with their contacts, best first.
std::vector<RankingListRow> rankingList();
// The first row, best first, whose score is at or below finalScore; nothing when no row is
// reached or the file or the statement cannot be used.
std::optional<ReachedRow> firstRowReachedBy(int finalScore);

std::vector<InviteCandidate> contactsToInvite(const std::string& selfGameUserId);
void setInvited(const std::string& parloUserId);
std::vector<RequestCandidate> friendsToRequest(const std::string& selfGameUserId, int before);
void setRequestDatetime(int time, const std::string& parloUserId);
void setPresentDatetime(int time, const std::string& parloUserId);

// All mails stored in one transaction; whether they were (on any failure none is kept, so that
// the server is not told of mails this device does not hold).
bool insertMails(const std::vector<NewMail>& mails);
// receive_flg = 1 for these rows and for every other row of the same type and log id.
void markReceived(int id);
void markReceived(const std::vector<int>& ids);
// Mails not yet received, one per log id, newest first.
std::vector<MailRow> mailList();

}  // namespace LocalDatabase

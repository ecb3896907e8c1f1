/*
 * Holds the SQL for the contacts, contact_status, rankings, receiveds and mails tables.
 * LocalDatabase.cpp binds values by position and reads result columns by index, so reordering a
 * column list or a placeholder here needs the same change there. Contacts are keyed by
 * parlo_user_id and meet rankings and mails through game_user_id. Flags and times sit apart in
 * contact_status, so rewriting the contacts leaves them alone.
 */
#pragma once

// The statements the local cache runs, as one text each.
namespace LocalDatabaseStatements {

// IF NOT EXISTS leaves a table already in the file as it is, so editing the columns here does not
// alter an existing save.db. The same holds for the other tables.
inline constexpr const char* CREATE_CONTACTS =
    "CREATE TABLE IF NOT EXISTS contacts ("
    "parlo_user_id varchar(30) primary key,"
    "game_user_id varchar(30),"
    "parlo_display_name varchar(30),"
    "parlo_image_url text);";
inline constexpr const char* CREATE_CONTACT_STATUS =
    "CREATE TABLE IF NOT EXISTS contact_status ("
    "parlo_user_id varchar(30) primary key,"
    "install_flg integer DEFAULT 0,"
    "invitation_flg integer DEFAULT 0,"
    "request_datetime integer DEFAULT 0,"
    "present_datetime integer DEFAULT 0);";
inline constexpr const char* CREATE_RANKINGS =
    "CREATE TABLE IF NOT EXISTS rankings ("
    "game_user_id varchar(30) primary key,"
    "high_score integer DEFAULT 0);";
inline constexpr const char* CREATE_RECEIVEDS =
    "CREATE TABLE IF NOT EXISTS receiveds ("
    "id integer,"
    "type integer);";
// SQLite assigns id when an insert leaves it out. Nothing makes type and log_id unique together,
// so the same mail can be stored twice.
inline constexpr const char* CREATE_MAILS =
    "CREATE TABLE IF NOT EXISTS mails ("
    "id integer primary key,"
    "type integer,"
    "log_id integer,"
    "receive_flg integer DEFAULT 0,"
    "datetime integer DEFAULT 0,"
    "item_id integer DEFAULT 0,"
    "number integer DEFAULT 0,"
    "from_user_id varchar(30),"
    "was_present integer DEFAULT 0,"
    "request_id integer DEFAULT 0);";

inline constexpr const char* DELETE_CONTACTS = "DELETE FROM contacts;";
inline constexpr const char* DELETE_CONTACT_STATUS = "DELETE FROM contact_status;";
inline constexpr const char* DELETE_RANKINGS = "DELETE FROM rankings;";
inline constexpr const char* DELETE_RECEIVEDS = "DELETE FROM receiveds;";
inline constexpr const char* DELETE_MAILS = "DELETE FROM mails;";

// Both joins are inner, so a score without a contact or a status row is left out of the list.
inline constexpr const char* SELECT_RANKING_LIST =
    "SELECT R.game_user_id, C.parlo_display_name, C.parlo_image_url, R.high_score, "
    "S.present_datetime, "
    "C.parlo_user_id FROM rankings R JOIN contacts C ON C.game_user_id = R.game_user_id JOIN "
    "contact_status S "
    "ON S.parlo_user_id = C.parlo_user_id WHERE S.install_flg = 1 ORDER BY R.high_score DESC";
// firstRowReachedBy() stops at the first score not above the final one, which is right only in
// descending order: with 900, 700 and 400, a final score of 750 gives position 2. Unlike the
// ranking list, this ignores install_flg, so places can differ between the two.
inline constexpr const char* SELECT_RANKING_UP =
    "SELECT C.parlo_display_name, C.parlo_image_url, R.high_score FROM contacts C JOIN rankings R "
    "ON "
    "R.game_user_id = C.game_user_id ORDER BY R.high_score DESC";
// The LEFT JOIN keeps mails whose sender is no contact; their contact columns are NULL and read as
// empty text. Grouping folds stored copies into one row carrying the id of one copy, which is
// enough for UPDATE_RECEIVED to reach the others.
inline constexpr const char* SELECT_MAIL_LIST =
    "SELECT M.type, M.log_id, M.datetime, M.item_id, M.number, M.was_present, M.request_id, "
    "C.game_user_id, "
    "C.parlo_display_name, C.parlo_image_url, M.id FROM mails M LEFT JOIN contacts C ON "
    "C.game_user_id = "
    "M.from_user_id WHERE receive_flg = 0 GROUP BY log_id ORDER BY datetime DESC;";

inline constexpr const char* REPLACE_CONTACT =
    "REPLACE INTO contacts (parlo_user_id, game_user_id, parlo_display_name, parlo_image_url) "
    "VALUES (?, ?, ?, ?);";
// An existing row wins over the new values, so passing install_flg 1 does not raise a stored 0;
// markInstalled() does that.
inline constexpr const char* INSERT_CONTACT_STATUS =
    "INSERT OR IGNORE INTO contact_status (parlo_user_id, install_flg) VALUES (?, ?);";
// IGNORE protects a score already stored: a guest with 1200 keeps it when 0 is offered.
// REPLACE_RANKING overwrites instead, even with a lower score.
inline constexpr const char* INSERT_RANKING =
    "INSERT OR IGNORE INTO rankings (game_user_id, high_score) VALUES (?, ?);";
inline constexpr const char* REPLACE_RANKING =
    "REPLACE INTO rankings (game_user_id, high_score) VALUES (?, ?);";
// Comparing NULL with <> yields NULL and would drop the row, so IFNULL keeps contacts that have no
// game id.
inline constexpr const char* SELECT_INVITE =
    "SELECT C.parlo_user_id, C.parlo_display_name, C.parlo_image_url, C.game_user_id FROM contacts "
    "C JOIN "
    "contact_status S ON S.parlo_user_id = C.parlo_user_id WHERE S.install_flg = 0 AND "
    "S.invitation_flg = 0 "
    "AND IFNULL(C.game_user_id, '') <> ?;";
inline constexpr const char* UPDATE_INVITED =
    "UPDATE contact_status SET invitation_flg = 1 WHERE parlo_user_id = ?;";
// The cutoff is strict: with 1000 bound, a request time of 999 is listed and 1000 is not. The
// column default of 0 lets a friend never asked before pass a positive cutoff.
inline constexpr const char* SELECT_REQUESTABLE =
    "SELECT C.parlo_display_name, C.parlo_image_url, C.game_user_id, C.parlo_user_id FROM contacts "
    "C JOIN "
    "contact_status S ON S.parlo_user_id = C.parlo_user_id WHERE S.install_flg = 1 AND "
    "IFNULL(C.game_user_id, '') "
    "<> ? AND S.request_datetime < ?;";
inline constexpr const char* UPDATE_REQUEST_DATETIME =
    "UPDATE contact_status SET request_datetime = ? WHERE parlo_user_id = ?;";
inline constexpr const char* UPDATE_PRESENT_DATETIME =
    "UPDATE contact_status SET present_datetime = ? WHERE parlo_user_id = ?;";
inline constexpr const char* INSERT_MAIL =
    "INSERT INTO mails (type, log_id, datetime, item_id, number, from_user_id, was_present, "
    "request_id) VALUES "
    "(?, ?, ?, ?, ?, ?, ?, ?);";
// Followed by one "(?, ?, ?, ?, ?, ?, ?, ?)" group per mail.
inline constexpr const char* INSERT_MAILS_HEAD =
    "INSERT INTO mails (type, log_id, datetime, item_id, number, from_user_id, was_present, "
    "request_id) VALUES ";
// A mail the server listed again (its confirmation lost) is stored once more under its kind and
// log id; receiving any of its rows receives them all, so that no copy is shown and credited
// again.
inline constexpr const char* UPDATE_RECEIVED =
    "UPDATE mails SET receive_flg = 1 WHERE id IN (SELECT O.id FROM mails O JOIN mails M ON "
    "O.type = M.type AND O.log_id = M.log_id WHERE M.id = ?);";
// Followed by "(?, ..., ?)" with one value per row id, and ")".
inline constexpr const char* UPDATE_RECEIVED_LIST_HEAD =
    "UPDATE mails SET receive_flg = 1 WHERE id IN (SELECT O.id FROM mails O JOIN mails M ON "
    "O.type = M.type AND O.log_id = M.log_id WHERE M.id IN ";

}  // namespace LocalDatabaseStatements

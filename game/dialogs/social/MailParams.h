#pragma once

#include <string>

// One mail as the mailbox shows it, copied by value: the dialog owns its list, and the receipt
// dialog gets copies.
struct MailParams {
    // Mail types, as stored in "mails".
    static constexpr int Present = 0;  // a life point from a friend
    static constexpr int Request = 1;  // a friend asks for a life point
    // A notice from the operators with coins, jewels or life points.
    static constexpr int Advertising = 2;
    static constexpr int Invitation = 3;  // never listed; known to the box names only

    // What a mail carries.
    static constexpr int Coins = 0;
    static constexpr int Jewels = 1;
    static constexpr int LifePoints = 2;

    int logId = 0;  // the server's id of the mail
    int type = 0;
    int itemId = 0;
    int number = 0;
    int datetime = 0;  // seconds since 1970
    std::string imageUrl;
    std::string gameUserId;
    std::string displayName;
    // An ordinary present (was_present 0): receiving it sends one back.
    bool canReturnPresent = false;
    // Received while the dialog is open.
    bool received = false;
    int rowId = 0;  // "id" of the local row
};

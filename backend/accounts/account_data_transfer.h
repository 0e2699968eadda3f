#pragma once

class AccountStore;
class Database;
class TopicStore;
struct Account;

// Carries subscriptions, read marks and preferences from one account into another. Topics the
// target already has (same preset, or same custom name) are not doubled, and the target never
// grows beyond the topic limit. Preferences are taken only where the target has not chosen
// its own. Callers run it inside a transaction.
class AccountDataTransfer final
{
public:
    struct Result
    {
        int topics = 0;
        int readMarks = 0;
        bool preferences = false;
    };

    AccountDataTransfer(Database &database, AccountStore &accounts, TopicStore &topics, int maxTopics);

    // The source keeps its data (the legacy shared account serves every installation).
    Result copy(const Account &from, const Account &to);
    // The source gives up what was carried over (a device's data merged into an e-mail account);
    // topics that did not fit under the limit stay with it.
    Result move(const Account &from, const Account &to);

private:
    Result transfer(const Account &from, const Account &to, bool removeFromSource);

    Database &m_database;
    AccountStore &m_accounts;
    TopicStore &m_topics;
    int m_maxTopics;
};

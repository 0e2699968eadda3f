#pragma once

class Database;

// Begins a transaction; rolls it back when it goes out of scope without commit().
class SqlTransaction final
{
public:
    explicit SqlTransaction(Database &database);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    void commit();

private:
    Database &m_database;
    bool m_done = false;
};

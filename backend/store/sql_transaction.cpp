#include "store/sql_transaction.h"

#include "store/database.h"

SqlTransaction::SqlTransaction(Database &database)
    : m_database(database)
{
    m_database.beginTransaction();
}

SqlTransaction::~SqlTransaction()
{
    if (!m_done)
        m_database.rollback();
}

void SqlTransaction::commit()
{
    m_database.commit();
    m_done = true;
}

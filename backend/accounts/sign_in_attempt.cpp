#include "accounts/sign_in_attempt.h"

SignInAttempt::SignInAttempt(std::shared_ptr<InFlight> inFlight, QString accountKey, QString addressKey)
    : m_inFlight(std::move(inFlight))
    , m_accountKey(std::move(accountKey))
    , m_addressKey(std::move(addressKey))
{
    if (!m_accountKey.isEmpty())
        ++(*m_inFlight)[m_accountKey];
    ++(*m_inFlight)[m_addressKey];
}

SignInAttempt::~SignInAttempt()
{
    end();
}

void SignInAttempt::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (!m_accountKey.isEmpty())
        release(m_accountKey);
    release(m_addressKey);
}

void SignInAttempt::release(const QString &key)
{
    const auto found = m_inFlight->find(key);
    if (found == m_inFlight->end())
        return;
    if (--found.value() <= 0)
        m_inFlight->erase(found);
}

#pragma once

#include "store/account.h"

class AccountStore;
class TokenStore;
struct ApiRequest;

// Finds the account behind a request's bearer token. A missing token, or one that is unknown
// or expired, is refused with HTTP 401.
class RequestAuthenticator final
{
public:
    RequestAuthenticator(const TokenStore &tokens, const AccountStore &accounts);

    Account require(const ApiRequest &request) const;

private:
    const TokenStore &m_tokens;
    const AccountStore &m_accounts;
};

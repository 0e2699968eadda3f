#include "accounts/request_authenticator.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/error_codes.h"
#include "store/account_store.h"
#include "store/token_store.h"

RequestAuthenticator::RequestAuthenticator(const TokenStore &tokens, const AccountStore &accounts)
    : m_tokens(tokens)
    , m_accounts(accounts)
{}

Account RequestAuthenticator::require(const ApiRequest &request) const
{
    const std::optional<QString> token = request.bearerToken();
    if (!token)
        throw ApiError(401, ErrorCode::missingToken, Messages::missingToken);
    const std::optional<QString> userId = m_tokens.userFor(*token);
    const std::optional<Account> account = userId ? m_accounts.findById(*userId) : std::nullopt;
    if (!account)
        throw ApiError(401, ErrorCode::invalidToken, Messages::invalidToken);
    return *account;
}

#pragma once

class AccountStore;
class PasswordHasher;
class RequestAuthenticator;
class Router;
class TokenStore;
struct ApiRequest;
class ApiResponse;

// The signed-in account itself: GET /auth/me, PUT /auth/me/settings, POST /auth/me/password.
class ProfileController final
{
public:
    ProfileController(AccountStore &accounts, TokenStore &tokens, const PasswordHasher &hasher,
                      const RequestAuthenticator &authenticator);

    void registerRoutes(Router &router);

    ApiResponse me(const ApiRequest &request);
    ApiResponse saveSettings(const ApiRequest &request);
    ApiResponse changePassword(const ApiRequest &request);

private:
    AccountStore &m_accounts;
    TokenStore &m_tokens;
    const PasswordHasher &m_hasher;
    const RequestAuthenticator &m_authenticator;
};

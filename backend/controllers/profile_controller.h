#pragma once

#include <QFuture>

class AccountStore;
class HashWorker;
class RequestAuthenticator;
class Router;
class SignInThrottle;
class TokenStore;
struct ApiRequest;
class ApiResponse;

// The signed-in account itself: GET /auth/me, PUT /auth/me/settings, POST /auth/me/password.
// The current password of a change is held to the sign-in throttle: it is one more way to
// guess the password.
class ProfileController final
{
public:
    ProfileController(AccountStore &accounts, TokenStore &tokens, HashWorker &hashing,
                      const RequestAuthenticator &authenticator, SignInThrottle &throttle);

    void registerRoutes(Router &router);

    ApiResponse me(const ApiRequest &request);
    ApiResponse saveSettings(const ApiRequest &request);
    QFuture<ApiResponse> changePassword(const ApiRequest &request);

private:
    AccountStore &m_accounts;
    TokenStore &m_tokens;
    HashWorker &m_hashing;
    const RequestAuthenticator &m_authenticator;
    SignInThrottle &m_throttle;
};

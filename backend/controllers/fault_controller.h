#pragma once

#include "server/fault_admin_token.h"

class FaultInjector;
class Router;
struct ApiRequest;
class ApiResponse;

// /__faults: lists (GET), adds (POST) and clears (DELETE, optionally ?path=&method=) injected
// faults. Only loopback peers that present the admin token see it; to anyone else it does not
// exist (404).
class FaultController final
{
public:
    FaultController(FaultInjector &faults, FaultAdminToken token);

    void registerRoutes(Router &router);

    ApiResponse list(const ApiRequest &request) const;
    ApiResponse add(const ApiRequest &request);
    ApiResponse clear(const ApiRequest &request);

private:
    void requireAdmin(const ApiRequest &request) const;
    ApiResponse rules() const;

    FaultInjector &m_faults;
    const FaultAdminToken m_token;
};

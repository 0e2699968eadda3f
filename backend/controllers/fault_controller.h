#pragma once

class FaultInjector;
class Router;
struct ApiRequest;
class ApiResponse;

// /__faults: lists (GET), adds (POST) and clears (DELETE, optionally ?path=&method=) injected
// faults. Only loopback peers see it; to anyone else it does not exist (404).
class FaultController final
{
public:
    explicit FaultController(FaultInjector &faults);

    void registerRoutes(Router &router);

    ApiResponse list(const ApiRequest &request) const;
    ApiResponse add(const ApiRequest &request);
    ApiResponse clear(const ApiRequest &request);

private:
    static void requireLoopback(const ApiRequest &request);
    ApiResponse rules() const;

    FaultInjector &m_faults;
};

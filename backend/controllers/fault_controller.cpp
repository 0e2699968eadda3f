#include "controllers/fault_controller.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_response.h"
#include "server/fault_injector.h"
#include "server/http_server.h"
#include "server/router.h"

#include <QJsonArray>

FaultController::FaultController(FaultInjector &faults) : m_faults(faults) {}

void FaultController::registerRoutes(Router &router)
{
    const QString path = BackendHttpServer::faultAdminPath;
    router.add(QStringLiteral("GET"), path, [this](const ApiRequest &r) { return list(r); });
    router.add(QStringLiteral("POST"), path, [this](const ApiRequest &r) { return add(r); });
    router.add(QStringLiteral("DELETE"), path, [this](const ApiRequest &r) { return clear(r); });
}

void FaultController::requireLoopback(const ApiRequest &request)
{
    if (!request.fromLoopback())
        throw ApiError::notFound(Messages::routeNotFound);
}

ApiResponse FaultController::rules() const
{
    QJsonArray rules;
    for (const FaultRule &rule : m_faults.rules())
        rules.append(rule.toJson());
    return ApiResponse::envelope(QJsonObject{{QStringLiteral("rules"), rules}});
}

ApiResponse FaultController::list(const ApiRequest &request) const
{
    requireLoopback(request);
    return rules();
}

ApiResponse FaultController::add(const ApiRequest &request)
{
    requireLoopback(request);
    m_faults.add(FaultRule::fromJson(request.jsonObject()));
    return rules();
}

ApiResponse FaultController::clear(const ApiRequest &request)
{
    requireLoopback(request);
    const QString path = request.queryValue(QStringLiteral("path")).value_or(QString());
    if (path.isEmpty())
        m_faults.clear();
    else
        m_faults.remove(path, request.queryValue(QStringLiteral("method")).value_or(QString()).toUpper());
    return rules();
}

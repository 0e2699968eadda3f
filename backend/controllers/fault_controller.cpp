#include "controllers/fault_controller.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_response.h"
#include "server/fault_injector.h"
#include "server/http_server.h"
#include "server/router.h"

#include <QJsonArray>

FaultController::FaultController(FaultInjector &faults, FaultAdminToken token)
    : m_faults(faults)
    , m_token(std::move(token))
{}

void FaultController::registerRoutes(Router &router)
{
    const QString path = BackendHttpServer::faultAdminPath;
    router.add(QStringLiteral("GET"), path, [this](const ApiRequest &r) { return list(r); });
    router.add(QStringLiteral("POST"), path, [this](const ApiRequest &r) { return add(r); });
    router.add(QStringLiteral("DELETE"), path, [this](const ApiRequest &r) { return clear(r); });
}

void FaultController::requireAdmin(const ApiRequest &request) const
{
    if (!request.fromLoopback() || !m_token.isPresentedBy(request))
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
    requireAdmin(request);
    return rules();
}

ApiResponse FaultController::add(const ApiRequest &request)
{
    requireAdmin(request);
    m_faults.add(FaultRule::fromJson(request.jsonObject()));
    return rules();
}

ApiResponse FaultController::clear(const ApiRequest &request)
{
    requireAdmin(request);
    const QString path = request.queryValue(QStringLiteral("path")).value_or(QString());
    if (path.isEmpty())
        m_faults.clear();
    else
        m_faults.remove(path, request.queryValue(QStringLiteral("method")).value_or(QString()).toUpper());
    return rules();
}

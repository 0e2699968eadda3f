#include "api/readable_api_error.h"

#include "api/api_exception.h"
#include "api/network_exception.h"

QString readableApiError(const std::exception &error)
{
    if (const auto *api = dynamic_cast<const ApiException *>(&error))
        return api->message();
    if (const auto *network = dynamic_cast<const NetworkException *>(&error))
        return network->message();
    return errorTextForm(error);
}

#include "api/session.h"

#include "models/json_fields.h"

Session Session::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "Session");
    const JsonFields user(fields.object("user"), "Session.user");
    return Session{fields.text("access_token"), user.text("id"), user.text("email")};
}

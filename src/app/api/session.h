#pragma once

#include <QJsonObject>
#include <QString>

// What the sign-in endpoints answer: the bearer token and the account it belongs to.
struct Session
{
    QString accessToken;
    QString userId;
    QString email;

    // Missing or null values are empty; a value of another type throws FormatException.
    static Session fromJson(const QJsonObject &json);
};

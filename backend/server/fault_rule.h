#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// One injected fault: which requests it hits (a path, or a prefix ending in "*", and optionally
// one method) and what happens to them: a delay, a forced status and/or body, a hang before the
// response head, a dropped connection, or a connection dropped halfway through the body.
struct FaultRule
{
    QString path;
    QString method; // empty: every method
    int latencyMs = 0;
    std::optional<int> status;
    std::optional<QByteArray> body;
    bool hang = false;
    bool drop = false;
    bool dropMidBody = false; // the head and half the body are sent, then the connection closes
    int remaining = -1; // how many more requests it hits; -1 until cleared

    bool matches(const QString &requestMethod, const QString &requestPath) const;
    bool sameTarget(const FaultRule &other) const;
    QJsonObject toJson() const;
    // Reads the body of POST /__faults; a bad field is refused with a 400 ApiError.
    static FaultRule fromJson(const QJsonObject &object);
};

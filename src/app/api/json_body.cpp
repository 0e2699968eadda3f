#include "api/json_body.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// QJsonDocument serialises only arrays and objects: wrap the value and cut the brackets.
QByteArray compactValue(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

JsonBody &JsonBody::insert(const QString &key, const QJsonValue &value)
{
    m_members.append({key, value});
    return *this;
}

QByteArray JsonBody::toCompactJson() const
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (i > 0)
            out += ',';
        out += compactValue(m_members[i].first);
        out += ':';
        out += compactValue(m_members[i].second);
    }
    out += '}';
    return out;
}

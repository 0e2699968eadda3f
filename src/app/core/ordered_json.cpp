#include "core/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Qt's own writer does the escaping and number formatting: the value is written as the only
// element of an array and the brackets are cut off.
QByteArray compactValue(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

OrderedJsonObject &OrderedJsonObject::insert(const QString &key, const QJsonValue &value)
{
    m_entries.append({key, value});
    return *this;
}

QByteArray OrderedJsonObject::toCompactJson() const
{
    QByteArray text = "{";
    for (const auto &[key, value] : m_entries) {
        if (text.size() > 1)
            text += ',';
        text += compactValue(key) + ':' + compactValue(value);
    }
    text += '}';
    return text;
}

#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads the keys of one JSON object under the rules all records share: an absent or null
// key gives the fallback, a value of another JSON type throws FormatException (naming the
// record and the key), integers accept any number and drop the fraction toward zero.
class JsonFields final
{
public:
    // `record` names the record in error descriptions; it must outlive this reader
    // (a string literal).
    JsonFields(const QJsonObject &object, const char *record) : m_object(object), m_record(record) {}

    QString text(const char *key, const QString &fallback = QString()) const;
    std::optional<QString> optionalText(const char *key) const;
    bool boolean(const char *key, bool fallback) const;
    qint64 integer(const char *key, qint64 fallback) const;
    std::optional<qint64> optionalInteger(const char *key) const;
    double number(const char *key, double fallback) const;
    std::optional<bool> optionalBoolean(const char *key) const;
    // An absent or null object reads as the empty object.
    QJsonObject object(const char *key) const;
    // An absent or null array reads as the empty array.
    QJsonArray array(const char *key) const;
    // The elements of an array of objects; elements that are not objects are skipped.
    QList<QJsonObject> objects(const char *key) const;
    // Strings of an array, anything else dropped; never throws.
    QStringList strings(const char *key) const;

    // Keys that are accepted but not kept still have to carry the right type.
    void expectText(const char *key) const;
    void expectNumber(const char *key) const;
    void expectBoolean(const char *key) const;

    // The string elements of an array, in order; any other value gives an empty list.
    static QStringList stringList(const QJsonValue &value);
    // Any JSON number as an integer, fraction cut toward zero, clamped to the qint64 range.
    static qint64 truncatedInteger(const QJsonValue &number);

private:
    QJsonValue present(const char *key, QJsonValue::Type expected) const;
    [[noreturn]] void fail(const char *key, QJsonValue::Type expected, const QJsonValue &actual) const;

    QJsonObject m_object;
    const char *m_record;
};

#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <optional>
#include <span>

// Reads the keys of one JSON object under the rules all records share: an absent or null
// key gives the fallback, a value of another JSON type throws FormatException (naming the
// record and the key), integers accept any number and drop the fraction toward zero.
//
// Keys are named either directly (`text("title")`, one keyed lookup each) or, for records
// read by the thousand, through a static table given to the constructor: the reader then
// finds all of them in a single pass over the object and is asked by position in the table
// (`text(Title)`). A keyed lookup in a QJsonObject costs several string comparisons, which
// adds up over a brief of thousands of items.
class JsonFields final
{
public:
    // `record` names the record in error descriptions; it and `keys` must outlive the reader
    // (a string literal and a static table). A table in the order the object keeps its keys
    // (sorted) is matched fastest.
    JsonFields(const QJsonObject &object, const char *record)
        : m_object(object)
        , m_record(record)
    {}
    JsonFields(const QJsonObject &object, const char *record, std::span<const QLatin1StringView> keys);

    // By name.
    QString text(const char *key, const QString &fallback = QString()) const;
    std::optional<QString> optionalText(const char *key) const;
    bool boolean(const char *key, bool fallback) const;
    std::optional<bool> optionalBoolean(const char *key) const;
    qint64 integer(const char *key, qint64 fallback) const;
    std::optional<qint64> optionalInteger(const char *key) const;
    double number(const char *key, double fallback) const;
    // An absent or null object or array reads as an empty one.
    QJsonObject object(const char *key) const;
    QJsonArray array(const char *key) const;
    // The elements of an array of objects; elements that are not objects are skipped.
    QList<QJsonObject> objects(const char *key) const;
    // The string elements of whatever the key holds; never throws.
    QStringList strings(const char *key) const;
    // Keys that are accepted but not kept still have to carry the right type.
    void expectText(const char *key) const;
    void expectNumber(const char *key) const;
    void expectBoolean(const char *key) const;

    // By position in the table given to the constructor; same rules as above.
    QString text(int key, const QString &fallback = QString()) const;
    std::optional<QString> optionalText(int key) const;
    bool boolean(int key, bool fallback) const;
    qint64 integer(int key, qint64 fallback) const;
    double number(int key, double fallback) const;
    QJsonObject object(int key) const;
    QJsonArray array(int key) const;
    QList<QJsonObject> objects(int key) const;
    QStringList strings(int key) const;
    void expect(int key, QJsonValue::Type type) const;

    // The string elements of an array, in order; any other value gives an empty list.
    static QStringList stringList(const QJsonValue &value);
    static QStringList stringList(const QJsonArray &array);
    // Any JSON number as an integer, fraction cut toward zero, clamped to the qint64 range.
    static qint64 truncatedInteger(const QJsonValue &number);

private:
    // The value when it is present and not null, after checking its type.
    std::optional<QJsonValue> present(const char *key, QJsonValue::Type expected) const;
    std::optional<QJsonValueConstRef> present(int key, QJsonValue::Type expected) const;
    [[noreturn]] void fail(QLatin1StringView key, QJsonValue::Type expected, QJsonValue::Type actual) const;

    template<typename Key>
    QString textOf(Key key, const QString &fallback) const;
    template<typename Key>
    std::optional<QString> optionalTextOf(Key key) const;
    template<typename Key>
    std::optional<bool> booleanOf(Key key) const;
    template<typename Key>
    std::optional<qint64> integerOf(Key key) const;
    template<typename Key>
    double numberOf(Key key, double fallback) const;
    template<typename Key>
    QJsonObject objectOf(Key key) const;
    template<typename Key>
    QJsonArray arrayOf(Key key) const;
    template<typename Key>
    QList<QJsonObject> objectsOf(Key key) const;

    QJsonObject m_object;
    const char *m_record;
    std::span<const QLatin1StringView> m_keys;
    // Position of each listed key in the object, -1 when absent.
    QVarLengthArray<qsizetype, 32> m_positions;
};

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One item of a daily brief, with the rules that pick its Chinese text over the source text.
// Immutable; copies share one block of data, so lists of items copy cheaply.
class BriefItem final
{
public:
    // Fields to replace in copyWith; unset members keep the current value.
    struct Changes
    {
        std::optional<QString> id = {};
        std::optional<QString> title = {};
        std::optional<QString> summary = {};
        std::optional<QStringList> keyPoints = {};
        std::optional<QString> impact = {};
        std::optional<QStringList> sourceDomains = {};
        std::optional<QStringList> sourceUrls = {};
        std::optional<QString> verificationStatus = {};
        std::optional<double> confidence = {};
        std::optional<QString> publishedDate = {};
        std::optional<QStringList> topics = {};
        std::optional<bool> isImportant = {};
        std::optional<bool> isRead = {};
        std::optional<QString> sourceLanguage = {};
        std::optional<QString> sourceLanguageName = {};
        std::optional<bool> hasTranslation = {};
        std::optional<QString> titleZh = {};
        std::optional<QString> summaryZh = {};
        std::optional<QStringList> keyPointsZh = {};
        std::optional<QString> impactZh = {};
    };

    // An item with every default (as read from an empty object).
    BriefItem();

    // Throws FormatException when a key holds a value of the wrong JSON type.
    static BriefItem fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // Optional texts cannot be cleared through Changes: a set member always means "this text".
    BriefItem copyWith(const Changes &changes) const;

    const QString &id() const { return d->id; }
    const QString &title() const { return d->title; }
    const QString &summary() const { return d->summary; }
    const QStringList &keyPoints() const { return d->keyPoints; }
    const std::optional<QString> &impact() const { return d->impact; }
    const QStringList &sourceDomains() const { return d->sourceDomains; }
    const QStringList &sourceUrls() const { return d->sourceUrls; }
    const QString &verificationStatus() const { return d->verificationStatus; }
    double confidence() const { return d->confidence; }
    const QString &publishedDate() const { return d->publishedDate; }
    const QStringList &topics() const { return d->topics; }
    bool isImportant() const { return d->isImportant; }
    bool isRead() const { return d->isRead; }
    const QString &sourceLanguage() const { return d->sourceLanguage; }
    const QString &sourceLanguageName() const { return d->sourceLanguageName; }
    bool hasTranslation() const { return d->hasTranslation; }
    const std::optional<QString> &titleZh() const { return d->titleZh; }
    const std::optional<QString> &summaryZh() const { return d->summaryZh; }
    const QStringList &keyPointsZh() const { return d->keyPointsZh; }
    const std::optional<QString> &impactZh() const { return d->impactZh; }

    // The display rules choose a non-empty Chinese variant whenever the backend sent one,
    // whatever the translation flag or the source language say.
    bool isForeign() const;
    const QString &displayTitle() const;
    const QString &displaySummary() const;
    const QStringList &displayKeyPoints() const;
    QString displayImpact() const;

    // The string elements of a JSON array, in order; anything else gives an empty list.
    static QStringList stringList(const QJsonValue &value);
    // The first ten characters of a timestamp; none or a shorter text gives "".
    static QString shortDate(std::optional<QString> text);

    friend bool operator==(const BriefItem &a, const BriefItem &b);

private:
    // The local store's binary form builds items field by field, as fromJson does.
    friend class BriefCodecAccess;

    struct Data
    {
        QString id;
        QString title;
        QString summary;
        QStringList keyPoints;
        std::optional<QString> impact = {};
        QStringList sourceDomains;
        QStringList sourceUrls;
        QString verificationStatus = QStringLiteral("pending");
        double confidence = 0;
        QString publishedDate;
        QStringList topics;
        bool isImportant = false;
        bool isRead = false;
        QString sourceLanguage = QStringLiteral("zh");
        QString sourceLanguageName = QStringLiteral("中文");
        bool hasTranslation = false;
        std::optional<QString> titleZh = {};
        std::optional<QString> summaryZh = {};
        QStringList keyPointsZh;
        std::optional<QString> impactZh = {};

        bool operator==(const Data &) const = default;
    };

    explicit BriefItem(std::shared_ptr<const Data> data)
        : d(std::move(data))
    {}

    std::shared_ptr<const Data> d;
};

#include "content/article.h"

#include <QJsonArray>

bool Article::important() const
{
    return payload.value(QStringLiteral("is_important")).toBool();
}

QString Article::verificationStatus() const
{
    return payload.value(QStringLiteral("verification_status")).toString();
}

QString Article::displayTitle() const
{
    const QString zh = payload.value(QStringLiteral("title_zh")).toString();
    return zh.isEmpty() ? payload.value(QStringLiteral("title")).toString() : zh;
}

QString Article::displaySummary() const
{
    const QString zh = payload.value(QStringLiteral("summary_zh")).toString();
    return zh.isEmpty() ? payload.value(QStringLiteral("summary")).toString() : zh;
}

QStringList Article::topics() const
{
    QStringList result;
    for (const QJsonValue &topic : payload.value(QStringLiteral("topics")).toArray())
        result.append(topic.toString());
    return result;
}

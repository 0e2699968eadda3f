#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// One item of one day's brief as stored in the archive. payload is the item as the API gives
// it, without the per-account is_read.
struct Article
{
    QString id;
    QDate briefDate;
    int position = 0;
    QString storyKey;
    QString industry;
    QJsonObject payload;
    QString searchText; // lower-cased title, summary, key points and their translations

    bool important() const;
    QString verificationStatus() const;
    // The Chinese title when there is one, else the title: what a Chinese reader sees.
    QString displayTitle() const;
    QString displaySummary() const;
    QStringList topics() const;
};

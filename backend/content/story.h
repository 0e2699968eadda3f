#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct StorySource
{
    QString name;
    QString domain;
    QString url;
};

// One story of the sample pool. Foreign-language stories (language other than "zh") carry
// their Chinese machine translation in the *Zh fields.
struct Story
{
    QString key;
    QString industry; // preset key
    QString language;
    QString verificationStatus;
    double confidence = 0;
    bool important = false;
    QString weight;
    double adSuspicion = 0;
    QStringList tags;
    QStringList entities;
    QList<StorySource> sources;
    QString title;
    QString summary;
    QStringList keyPoints;
    QString impact;
    QString titleZh;
    QString summaryZh;
    QStringList keyPointsZh;
    QString impactZh;

    bool isForeign() const { return language != QLatin1String("zh"); }
};

#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// A preset industry that accounts can subscribe to by its key.
struct Preset
{
    QString key;
    QString name;
    QStringList keywords;
    QString description;

    QJsonObject toJson() const;
};

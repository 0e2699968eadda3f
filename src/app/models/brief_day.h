#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The day of a brief, for the names of the files the local store keeps: read strictly from a
// date text of the form yyyy-MM-dd (ten characters, digits where digits belong, a real date),
// written back by the program itself. Any other text, however close, names no day, so that
// nothing the backend sends ever becomes part of a path.
class BriefDay final
{
public:
    static std::optional<QDate> parse(const QString &text);
    // yyyy-MM-dd.
    static QString text(QDate day);
};

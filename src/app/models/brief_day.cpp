#include "models/brief_day.h"

namespace {

bool digits(const QString &text, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    }
    return true;
}

int number(const QString &text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = value * 10 + (text.at(i).unicode() - u'0');
    return value;
}

} // namespace

std::optional<QDate> BriefDay::parse(const QString &text)
{
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-' || !digits(text, 0, 4) || !digits(text, 5, 2)
        || !digits(text, 8, 2))
        return std::nullopt;
    const QDate day(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QString BriefDay::text(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

#pragma once

#include <QString>

// What a new password must have: at least 8 UTF-16 code units, an ASCII letter and an ASCII
// digit. Nothing is trimmed: spaces count as typed.
namespace PasswordRules {

enum class Problem { None, TooShort, LettersAndDigitsNeeded };

constexpr qsizetype minimumLength = 8;

inline Problem check(const QString &password)
{
    if (password.size() < minimumLength)
        return Problem::TooShort;
    bool letter = false;
    bool digit = false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        letter = letter || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        digit = digit || (u >= u'0' && u <= u'9');
    }
    return letter && digit ? Problem::None : Problem::LettersAndDigitsNeeded;
}

} // namespace PasswordRules

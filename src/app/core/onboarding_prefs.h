#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

// Whether the welcome tutorial was seen: the marker file onboarding_seen in the per-user data
// folder. Only the file's existence counts; its content is never read.
class OnboardingPrefs final
{
public:
    // `directory` is the data folder (the program passes DataDir::defaultDirectory()).
    explicit OnboardingPrefs(QString directory);

    QString file() const;

    // True when the marker exists, and also when checking fails: a tutorial that cannot be
    // recorded as seen should not keep opening by itself.
    bool hasSeen() const;

    // Creates the folder when missing and writes "1" (owner-only, replacing the file). Never
    // fails: when the marker cannot be written, the tutorial simply opens again next time.
    QCoro::Task<void> markSeen() const;

private:
    QString m_directory;
};

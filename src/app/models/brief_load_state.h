#pragma once

#include <QString>

// Load state of today's brief, kept by the application root and shown by the brief page.
enum class BriefLoadState { Idle, Loading, Ready, Failed };

// "BriefLoadState." followed by the value's name.
inline QString textForm(BriefLoadState state)
{
    switch (state) {
    case BriefLoadState::Idle:
        return QStringLiteral("BriefLoadState.idle");
    case BriefLoadState::Loading:
        return QStringLiteral("BriefLoadState.loading");
    case BriefLoadState::Ready:
        return QStringLiteral("BriefLoadState.ready");
    case BriefLoadState::Failed:
        return QStringLiteral("BriefLoadState.failed");
    }
    return {};
}

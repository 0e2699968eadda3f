#pragma once

#include "core/onboarding_prefs.h"

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Opens the welcome tutorial over `root` once, just after the first frame that shows root on
// screen, when the marker says it was never seen. Frames rendered while the window is still
// hidden do not count: the tutorial must not open over a window nobody sees yet.
class WelcomeOnFirstFrame final : public QObject
{
public:
    // Watches `root` (the watcher lives and dies with it). Costs the first frame nothing: the
    // marker is checked after it.
    static void install(QWidget *root, OnboardingPrefs prefs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WelcomeOnFirstFrame(QWidget *root, OnboardingPrefs prefs);
    void afterThisEvent();
    void afterFirstFrame();

    QWidget *m_root;
    OnboardingPrefs m_prefs;
    QPointer<QWindow> m_window;
};

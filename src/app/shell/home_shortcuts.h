#pragma once

#include <QObject>

#include <functional>

class HomeFrame;
class QKeySequence;
class QShortcut;

// The frame's keyboard shortcuts beyond the fullscreen toggle: Ctrl+1/2/3 choose a
// destination, F5 and Ctrl+R refresh the brief as the app bar's button does, Ctrl+F and "/"
// (outside text fields) go to the brief's filter, Esc leaves fullscreen, and Ctrl+= / Ctrl+- /
// Ctrl+0 (and Ctrl with the wheel) size the reading text (TextSizeKeys). They act while
// the keyboard is inside the frame and no dialog is open over it.
class HomeShortcuts final : public QObject
{
    Q_OBJECT

public:
    explicit HomeShortcuts(HomeFrame &home);

    // Esc is taken only while the window is fullscreen; otherwise it stays with the widgets.
    void setFullscreen(bool fullscreen);

private:
    QShortcut *add(const QList<QKeySequence> &keys, std::function<void()> action);
    bool dialogOpen() const;

    HomeFrame &m_home;
    QShortcut *m_leaveFullscreen = nullptr;
};

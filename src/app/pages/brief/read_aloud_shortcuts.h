#pragma once

#include <QObject>

#include <functional>

class QWidget;
class ReadAloudPlayer;

// The player's keys, wherever the keyboard is in the frame (reading goes on on every page):
// Ctrl+Shift+Space plays and pauses (and with nothing read, reads the brief on screen),
// Ctrl+Shift+←/→ go to the card before and after, Ctrl+Shift+. stops. Space itself stays
// with the list and the buttons.
class ReadAloudShortcuts final : public QObject
{
    Q_OBJECT

public:
    // `readShown` reads the brief on screen from its first card, when there is one.
    ReadAloudShortcuts(QWidget &frame, ReadAloudPlayer &player, std::function<void()> readShown);
};

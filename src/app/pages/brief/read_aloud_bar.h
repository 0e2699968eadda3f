#pragma once

#include <QFrame>

class QLabel;
class QToolButton;
class ReadAloudPlayer;

// The player bar at the bottom of the brief page while something is read aloud: the card being
// read, pause or resume, the card before and after, stop, and the speed. Its buttons are icons
// with tooltips, which are their accessible names too; Esc inside it stops the reading. It never
// takes the keyboard focus by itself.
class ReadAloudBar final : public QFrame
{
    Q_OBJECT

public:
    explicit ReadAloudBar(ReadAloudPlayer &player, QWidget *parent = nullptr);

    // What the bar says: the card being read ("" while idle).
    QString statusText() const;

    // The speeds the menu offers, as 我的's slider has them.
    static const QList<double> &speeds();
    // "1.0x": one decimal, as 我的 shows the speed.
    static QString speedLabel(double speed);

signals:
    // The reading ended while the keyboard focus was in the bar, which hides now: the focus
    // should go back to where the reader was.
    void focusLeaving();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *iconButton(const QString &objectName);
    void update();
    void openSpeedMenu();

    ReadAloudPlayer &m_player;
    QLabel *m_title;
    QLabel *m_position;
    QLabel *m_problem;
    QToolButton *m_previous;
    QToolButton *m_playPause;
    QToolButton *m_next;
    QToolButton *m_stop;
    QToolButton *m_speed;
};

#pragma once

#include "shell/root_state.h"

#include <QPointer>
#include <QWidget>

// The root widget of the application: holds the run's state (RootState) and shows the frame it
// is given. At the end the frame goes first (its pages hold the client and the facade), then
// the state closes the client.
class TidewellApp final : public QWidget
{
    Q_OBJECT

public:
    explicit TidewellApp(RootState::Options options, QWidget *parent = nullptr);
    ~TidewellApp() override;

    RootState &state() { return m_state; }
    // The frame to show (the home frame); the root takes ownership.
    void setFrame(QWidget *frame);

protected:
    // The brief is tried again by itself only while the window is on screen.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    RootState m_state;
    QPointer<QWidget> m_frame;
};

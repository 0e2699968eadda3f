#include "shell/tidewell_app.h"

#include <QVBoxLayout>

TidewellApp::TidewellApp(RootState::Options options, QWidget *parent)
    : QWidget(parent)
    , m_state(std::move(options))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

TidewellApp::~TidewellApp()
{
    // The frame and its pages hold the client and the facade: they go first. Then requests
    // still running are aborted; their callers end before close() returns.
    delete m_frame.data();
    m_state.close();
}

void TidewellApp::setFrame(QWidget *frame)
{
    m_frame = frame;
    layout()->addWidget(frame);
}

void TidewellApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_state.setWindowShown(true);
}

void TidewellApp::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_state.setWindowShown(false);
}

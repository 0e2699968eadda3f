#include "top_level_window.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace engine {

TopLevelWindow::TopLevelWindow(std::function<void()> onClosed) : m_onClosed(std::move(onClosed))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void TopLevelWindow::attachContent(QWidget *content)
{
    content->setParent(this);
    layout()->addWidget(content);
    content->show();
    content->setFocus();
}

void TopLevelWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Once only: the host forgets this window in the handler.
    if (auto onClosed = std::exchange(m_onClosed, nullptr))
        onClosed();
    deleteLater();
}

} // namespace engine

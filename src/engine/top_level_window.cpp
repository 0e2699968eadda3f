#include "top_level_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QVBoxLayout>

namespace engine {

namespace {

// Screen readers take a plain top-level widget for a filler; the main window is a frame,
// named by its title.
QAccessibleInterface *accessibleTopLevel(const QString &, QObject *object)
{
    if (auto *window = dynamic_cast<TopLevelWindow *>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

TopLevelWindow::TopLevelWindow(std::function<void()> onClosed)
    : m_onClosed(std::move(onClosed))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleTopLevel);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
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

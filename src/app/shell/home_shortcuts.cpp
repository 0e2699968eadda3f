#include "shell/home_shortcuts.h"

#include "pages/brief/brief_page.h"
#include "shell/home_frame.h"
#include "widgets/text_size_keys.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QShortcut>

#include <array>

HomeShortcuts::HomeShortcuts(HomeFrame &home)
    : QObject(&home)
    , m_home(home)
{
    const std::array<int, 3> digits = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (int index = 0; index < int(digits.size()); ++index)
        add({QKeySequence(Qt::CTRL | digits[index])}, [this, index] { m_home.setSelectedIndex(index); });
    add({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}, [this] { m_home.refresh(); });
    // "/" stays an ordinary character in text fields: they claim printable keys before any
    // shortcut sees them.
    add({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_Slash)}, [this] {
        if (BriefPage *brief = m_home.briefPage())
            brief->focusFilter();
    });
    m_leaveFullscreen = add({QKeySequence(Qt::Key_Escape)}, [this] {
        if (m_home.isFullscreen())
            m_home.toggleFullscreen();
    });
    m_leaveFullscreen->setEnabled(false);
    // The reading text's size: Ctrl+= / Ctrl+- / Ctrl+0 and Ctrl with the wheel.
    new TextSizeKeys(home);
}

void HomeShortcuts::setFullscreen(bool fullscreen)
{
    m_leaveFullscreen->setEnabled(fullscreen);
}

QShortcut *HomeShortcuts::add(const QList<QKeySequence> &keys, std::function<void()> action)
{
    auto *shortcut = new QShortcut(&m_home);
    shortcut->setKeys(keys);
    // Only while the keyboard is in this frame: a dialog is a window of its own.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // A held key loads, switches or jumps once.
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, [this, action = std::move(action)] {
        if (!dialogOpen())
            action();
    });
    return shortcut;
}

// Dialogs keep the keyboard while open (DismissBarrier), but the frame's window can still be
// activated past them; a shortcut then would act behind the dialog.
bool HomeShortcuts::dialogOpen() const
{
    const QWidget *window = m_home.window();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const auto *dialog = qobject_cast<QDialog *>(top);
        if (dialog && dialog->isVisible() && dialog->parentWidget() && dialog->parentWidget()->window() == window)
            return true;
    }
    return false;
}

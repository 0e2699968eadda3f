#include "pages/brief/read_aloud_shortcuts.h"

#include "pages/brief/read_aloud_player.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

ReadAloudShortcuts::ReadAloudShortcuts(QWidget &frame, ReadAloudPlayer &player, std::function<void()> readShown)
    : QObject(&frame)
{
    const auto add = [&frame](QKeySequence key, bool repeats, std::function<void()> action) {
        auto *shortcut = new QShortcut(key, &frame);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(repeats);
        connect(shortcut, &QShortcut::activated, &frame, std::move(action));
    };
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    add(QKeySequence(both | Qt::Key_Space), false, [&player, readShown = std::move(readShown)] {
        if (player.isActive())
            player.togglePause();
        else if (readShown)
            readShown();
    });
    // A held arrow goes on from card to card.
    add(QKeySequence(both | Qt::Key_Left), true, [&player] { player.previous(); });
    add(QKeySequence(both | Qt::Key_Right), true, [&player] { player.next(); });
    // Shift+. is ">" on many layouts: both are taken.
    add(QKeySequence(both | Qt::Key_Period), false, [&player] { player.stop(); });
    add(QKeySequence(both | Qt::Key_Greater), false, [&player] { player.stop(); });
}

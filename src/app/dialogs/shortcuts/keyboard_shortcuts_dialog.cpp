#include "dialogs/shortcuts/keyboard_shortcuts_dialog.h"

#include "dialogs/shortcuts/shortcut_texts.h"
#include "style/widget_look.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace T = ShortcutTexts;

namespace {

QWidget *buildList()
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("shortcutList"));
    auto *grid = new QGridLayout(list);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    // Key caps in the chip look of the program; the texts in its body colour.
    const auto capStyle = [] {
        return QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 6px;"
                              " padding: 2px 8px; color: %3; }")
            .arg(ink(Ink::Chip).name(), ink(Ink::Border).name(), ink(Ink::Heading).name());
    };
    int row = 0;
    for (const T::Entry &entry : T::entries) {
        auto *keys = new QLabel(entry.keys);
        keys->setObjectName(QStringLiteral("shortcutKeys"));
        keys->setTextFormat(Qt::PlainText);
        WidgetLook::setStyleSheet(*keys, capStyle);
        auto *effect = new QLabel(entry.effect);
        effect->setObjectName(QStringLiteral("shortcutEffect"));
        effect->setTextFormat(Qt::PlainText);
        WidgetLook::setColor(*effect, QPalette::WindowText, Ink::Body);
        grid->addWidget(keys, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(effect, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return list;
}

} // namespace

KeyboardShortcutsDialog::KeyboardShortcutsDialog(QWidget *parent)
    : QDialog(parent)
    , m_frame(*this, buildList())
{
    setObjectName(QStringLiteral("keyboardShortcutsDialog"));
    m_frame.setTitle(T::title);
    QPushButton *close = m_frame.addTextAction(T::close);
    close->setObjectName(QStringLiteral("closeShortcuts"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close->setFocus();
}

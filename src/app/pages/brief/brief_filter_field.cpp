#include "pages/brief/brief_filter_field.h"

#include "pages/brief/brief_page_texts.h"
#include "style/widget_look.h"
#include "widgets/decorative_picture.h"
#include "widgets/painted_icon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QToolButton>

namespace T = BriefPageTexts;

BriefFilterField::BriefFilterField(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("filterField"));
    setPlaceholderText(T::filterHint);
    setAccessibleName(T::filterHint);
    setMinimumHeight(40);
    WidgetLook::setStyleSheet(*this, [] {
        return QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 20px;"
                              " padding: 0 8px; color: %3; }"
                              "QLineEdit:focus { border: 1px solid %4; }")
            .arg(ink(Ink::Card).name(), ink(Ink::Border).name(), ink(Ink::Body).name(), ink(Ink::FocusRing).name());
    });
    // The magnifier only decorates the field: a picture at its start, not a button.
    auto *magnifier = new DecorativePicture(18, this);
    magnifier->setIcon(PaintedIcon::outline(IconShape::Search, Ink::Secondary));
    magnifier->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *magnifierPlace = new QHBoxLayout(this);
    magnifierPlace->setContentsMargins(10, 0, 0, 0);
    magnifierPlace->addWidget(magnifier, 0, Qt::AlignVCenter);
    magnifierPlace->addStretch(1);
    setTextMargins(22, 0, 0, 0);

    m_cloudAction = new QAction(PaintedIcon::outline(IconShape::Cloud, Ink::AccentText), T::cloudSearchTip, this);
    m_cloudAction->setObjectName(QStringLiteral("cloudSearchAction"));
    m_cloudAction->setToolTip(T::cloudSearchTip);
    m_clearAction = new QAction(PaintedIcon::outline(IconShape::Close, Ink::Secondary), T::clearTip, this);
    m_clearAction->setObjectName(QStringLiteral("clearFilterAction"));
    m_clearAction->setToolTip(T::clearTip);
    // Trailing actions are laid out from the edge inwards: the close icon ends the field.
    addAction(m_clearAction, QLineEdit::TrailingPosition);
    addAction(m_cloudAction, QLineEdit::TrailingPosition);
    // The field draws its actions as small buttons that Tab would pass by; keyboard users reach
    // them too, and screen readers call them by their tooltips. Tab visits them as they are
    // read, the cloud before the close icon.
    QWidget *previous = this;
    for (QAction *action : {m_cloudAction, m_clearAction}) {
        for (QObject *object : action->associatedObjects()) {
            if (auto *button = qobject_cast<QToolButton *>(object)) {
                button->setFocusPolicy(Qt::TabFocus);
                button->setAccessibleName(action->toolTip());
                QWidget::setTabOrder(previous, button);
                previous = button;
            }
        }
    }
    m_cloudAction->setVisible(false);
    m_clearAction->setVisible(false);

    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_composing)
            takeText();
    });
    connect(m_cloudAction, &QAction::triggered, this, &BriefFilterField::cloudSearchRequested);
    connect(m_clearAction, &QAction::triggered, this, &QLineEdit::clear);
}

void BriefFilterField::takeText()
{
    if (text() == m_filterText)
        return;
    m_filterText = text();
    const bool filtering = !m_filterText.isEmpty();
    m_cloudAction->setVisible(filtering);
    m_clearAction->setVisible(filtering);
    emit filterTextChanged(m_filterText);
}

void BriefFilterField::inputMethodEvent(QInputMethodEvent *event)
{
    // Starting a composition over selected text removes that text; the filter waits for the
    // commit all the same. The commit (or a cancelled composition) is taken once the field
    // has applied it.
    m_composing = !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    if (!m_composing)
        QMetaObject::invokeMethod(this, &BriefFilterField::takeText, Qt::QueuedConnection);
}

void BriefFilterField::focusOutEvent(QFocusEvent *event)
{
    // Leaving the field ends a composition that no commit will follow.
    if (std::exchange(m_composing, false))
        QMetaObject::invokeMethod(this, &BriefFilterField::takeText, Qt::QueuedConnection);
    QLineEdit::focusOutEvent(event);
}

bool BriefFilterField::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Esc belongs to the field (not to the frame's leave-fullscreen): it empties a
            // filter, and from an empty one goes back to the list.
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                if (!text().isEmpty())
                    clear();
                else
                    emit leaveRequested();
            }
            return true;
        }
    }
    return QLineEdit::event(event);
}

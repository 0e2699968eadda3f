#include "widgets/text_size_keys.h"

#include "style/appearance.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWheelEvent>
#include <QWidget>

namespace {

constexpr int kNotch = 120; // eighths of a degree in one step of a wheel

void addShortcut(QWidget &scope, const QList<QKeySequence> &keys, void (Appearance::*step)())
{
    auto *shortcut = new QShortcut(&scope);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setAutoRepeat(true);
    QObject::connect(shortcut, &QShortcut::activated, &scope, [step] { (Appearance::current().*step)(); });
}

} // namespace

TextSizeKeys::TextSizeKeys(QWidget &scope)
    : QObject(&scope)
    , m_scope(scope)
{
    addShortcut(scope,
                {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal)},
                &Appearance::enlargeText);
    addShortcut(scope, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &Appearance::shrinkText);
    addShortcut(scope, {QKeySequence(Qt::CTRL | Qt::Key_0)}, &Appearance::resetText);
    // The wheel goes to the widget under the pointer, which may take it itself (a list
    // scrolls, a text field zooms): it is seen first here.
    qApp->installEventFilter(this);
}

TextSizeKeys::~TextSizeKeys()
{
    qApp->removeEventFilter(this);
}

bool TextSizeKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!(wheel->modifiers() & Qt::ControlModifier) || !widget || widget->window() != m_scope.window())
        return false;
    m_wheelRemainder += wheel->angleDelta().y();
    for (; m_wheelRemainder >= kNotch; m_wheelRemainder -= kNotch)
        Appearance::current().enlargeText();
    for (; m_wheelRemainder <= -kNotch; m_wheelRemainder += kNotch)
        Appearance::current().shrinkText();
    return true;
}

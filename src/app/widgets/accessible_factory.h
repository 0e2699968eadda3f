#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

// Screen readers see every widget of class W through Interface, made from the widget. The
// factory is installed once per pair, when the first W is made.
template<typename W, typename Interface>
void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &className, QObject *object) -> QAccessibleInterface * {
            if (object && className == QLatin1String(W::staticMetaObject.className()))
                return new Interface(static_cast<W *>(object));
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

// A widget read with a role of its own (a chip as one piece of text, the message bar as an
// alert): the standard widget interface with that role.
template<QAccessible::Role R>
class AccessibleWithRole final : public QAccessibleWidget
{
public:
    explicit AccessibleWithRole(QWidget *widget) : QAccessibleWidget(widget, R) {}
};

#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

// Screen readers see every widget of class W through Interface, made from the widget. With a
// Marker, they see so only the widgets of W or a class derived from it that carry the property
// of that name set to true, the others as Qt shows them. The factory is installed once, when
// the first such widget is made.
template<typename W, typename Interface, const char *Marker = nullptr>
void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &className, QObject *object) -> QAccessibleInterface * {
            if constexpr (Marker == nullptr) {
                if (object && className == QLatin1String(W::staticMetaObject.className()))
                    return new Interface(static_cast<W *>(object));
            } else {
                // Answers the first question, for the object's own class: Qt's interface for a
                // base class (a table for a list view) is never reached.
                auto *widget = qobject_cast<W *>(object);
                if (widget && widget->property(Marker).toBool())
                    return new Interface(widget);
            }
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
    explicit AccessibleWithRole(QWidget *widget)
        : QAccessibleWidget(widget, R)
    {}
};

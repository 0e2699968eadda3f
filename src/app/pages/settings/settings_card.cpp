#include "pages/settings/settings_card.h"

#include "style/widget_look.h"

#include <QVBoxLayout>

namespace {
constexpr char kDividerAbove[] = "tidewellDividerAbove";
}

SettingsCard::SettingsCard(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
}

void SettingsCard::addRow(QWidget *row)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (column->count() > 0) {
        auto *divider = new QWidget(this);
        divider->setFixedHeight(1);
        WidgetLook::fill(*divider, Ink::Divider);
        column->addWidget(divider);
        row->setProperty(kDividerAbove, QVariant::fromValue(static_cast<QObject *>(divider)));
    }
    column->addWidget(row);
}

void SettingsCard::setRowVisible(QWidget *row, bool visible)
{
    row->setVisible(visible);
    if (auto *divider = qobject_cast<QWidget *>(row->property(kDividerAbove).value<QObject *>()))
        divider->setVisible(visible);
}

void SettingsCard::paintEvent(QPaintEvent *)
{
    WidgetLook::paintCard(*this);
}

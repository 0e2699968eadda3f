#include "widgets/dialog_frame.h"

#include "style/button_look.h"
#include "style/widget_look.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogFrame::DialogFrame(QDialog &dialog, QWidget *content)
    : m_dialog(dialog)
    , m_title(new QLabel(&dialog))
    , m_actions(new QHBoxLayout)
{
    WidgetLook::fill(dialog, Ink::Dialog);

    auto *column = new QVBoxLayout(&dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    column->setSizeConstraint(QLayout::SetFixedSize);

    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setTextFormat(Qt::PlainText);
    WidgetLook::setFontScale(*m_title, 1.3, QFont::DemiBold);
    WidgetLook::setColor(*m_title, QPalette::WindowText, Ink::Heading);
    column->addWidget(m_title);

    column->addWidget(content);

    m_actions->setSpacing(8);
    m_actions->addStretch(1);
    column->addLayout(m_actions);
}

void DialogFrame::setTitle(const QString &title)
{
    m_title->setText(title);
    m_dialog.setWindowTitle(title);
}

QString DialogFrame::title() const
{
    return m_title->text();
}

QPushButton *DialogFrame::addTextAction(const QString &text)
{
    auto *button = new QPushButton(text, &m_dialog);
    ButtonLook::makeText(*button);
    m_actions->addWidget(button);
    return button;
}

void DialogFrame::addAction(QAbstractButton *button)
{
    m_actions->addWidget(button);
}

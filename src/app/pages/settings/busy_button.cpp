#include "pages/settings/busy_button.h"

#include "style/button_look.h"
#include "widgets/progress_ring.h"

#include <QHBoxLayout>

BusyButton::BusyButton(const QString &label, QWidget *parent)
    : QPushButton(label, parent)
    , m_label(label)
{
    ButtonLook::makeFilled(*this);
    setAutoDefault(false);
    m_ring = new ProgressRing(18, this);
    auto *inside = new QHBoxLayout(this);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(m_ring, 0, Qt::AlignCenter);
    m_ring->hide();
}

void BusyButton::setLabel(const QString &label)
{
    m_label = label;
    if (!m_busy)
        setText(label);
    setAccessibleName(label);
}

void BusyButton::setBusy(bool busy)
{
    if (busy && !m_busy)
        setMinimumSize(size()); // the ring takes the label's place at the same size
    m_busy = busy;
    setText(busy ? QString() : m_label);
    setAccessibleName(m_label);
    setEnabled(!busy);
    m_ring->setVisible(busy);
    if (!busy)
        setMinimumSize(0, 0);
}

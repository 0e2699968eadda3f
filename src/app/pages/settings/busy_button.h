#pragma once

#include <QPushButton>

class ProgressRing;

// A filled button whose label gives way to a small ring while its request runs; it keeps its
// size, and is disabled meanwhile.
class BusyButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit BusyButton(const QString &label, QWidget *parent = nullptr);

    // The label shown while not busy.
    void setLabel(const QString &label);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    QString m_label;
    bool m_busy = false;
    ProgressRing *m_ring;
};

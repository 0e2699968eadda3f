#pragma once

#include "widgets/placeholder_view.h"

#include <functional>

class QPushButton;

// Stands in for today's brief when it has no items: the brief's date, if any, in a note that
// the content is on its way, and a button that loads again.
class EmptyView final : public PlaceholderView
{
    Q_OBJECT

public:
    explicit EmptyView(std::function<void()> retry, QWidget *parent = nullptr);

    void setDate(const QString &date);
    QPushButton *retryButton() const { return m_retry; }

private:
    QPushButton *m_retry;
};

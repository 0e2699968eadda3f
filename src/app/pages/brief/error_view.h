#pragma once

#include "widgets/placeholder_view.h"

#include <functional>

class QPushButton;

// Stands in for today's brief when it could not be loaded and none is on screen: the
// message of the failed load and a button that tries again.
class ErrorView final : public PlaceholderView
{
    Q_OBJECT

public:
    explicit ErrorView(std::function<void()> retry, QWidget *parent = nullptr);

    void setMessage(const QString &message) { PlaceholderView::setMessage(message); }
    QPushButton *retryButton() const { return m_retry; }

private:
    QPushButton *m_retry;
};

#include "widgets/load_state_views.h"

#include "widgets/placeholder_view.h"
#include "widgets/progress_ring.h"

#include <QPushButton>
#include <QVBoxLayout>

LoadStateViews::LoadStateViews(const QString &namePrefix, const QString &failedHeading, const QString &retryLabel,
                               QWidget *content, QWidget *parent)
    : QStackedWidget(parent)
    , m_failure(new PlaceholderView)
    , m_content(content)
{
    auto *loading = new QWidget;
    auto *centre = new QVBoxLayout(loading);
    auto *ring = new ProgressRing(40, loading);
    ring->setObjectName(namePrefix + QStringLiteral("Loading"));
    centre->addWidget(ring, 0, Qt::AlignCenter);
    addWidget(loading);

    m_failure->setObjectName(namePrefix + QStringLiteral("Error"));
    m_failure->setHeading(failedHeading);
    QPushButton *retry = m_failure->addFilledButton(retryLabel);
    retry->setObjectName(namePrefix + QStringLiteral("Retry"));
    connect(retry, &QPushButton::clicked, this, &LoadStateViews::retryRequested);
    addWidget(m_failure);

    addWidget(content);
}

void LoadStateViews::showLoading()
{
    setCurrentIndex(0);
}

void LoadStateViews::showFailure(const QString &message)
{
    m_failure->setMessage(message);
    setCurrentWidget(m_failure);
}

void LoadStateViews::showContent()
{
    setCurrentWidget(m_content);
}

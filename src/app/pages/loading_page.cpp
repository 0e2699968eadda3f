#include "pages/loading_page.h"

#include "core/detached_task.h"
#include "widgets/load_state_views.h"

#include <QVBoxLayout>

LoadingPage::LoadingPage(QWidget *parent)
    : QWidget(parent)
{}

void LoadingPage::start(const Views &views, QWidget *content, std::function<QCoro::Task<void>()> load)
{
    m_views = new LoadStateViews(views.namePrefix, views.failedHeading, views.retryLabel, content, this);
    connect(m_views, &LoadStateViews::retryRequested, this, [load] { detached(load()); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_views);
    redraw();
    detached(load());
}

void LoadingPage::loadStarted()
{
    m_loading = true;
    m_error.reset();
}

void LoadingPage::loadEnded(std::optional<QString> failure)
{
    m_loading = false;
    m_error = std::move(failure);
}

void LoadingPage::redraw()
{
    if (m_loading) {
        m_views->showLoading();
    } else if (m_error) {
        m_views->showFailure(*m_error);
    } else {
        updateContent();
        m_views->showContent();
    }
    emit redrawn();
}

#include "native_view.h"

namespace engine {

NativeView::NativeView(QWidget *view)
    : m_view(view)
{}

NativeView::~NativeView() = default;

NativeWindow NativeView::handle() const
{
    return m_view ? NativeWindow(reinterpret_cast<std::uintptr_t>(m_view.data())) : 0;
}

void NativeView::topLevelMessage(NativeWindow, std::uint32_t, std::uintptr_t, std::intptr_t) {}

} // namespace engine

#pragma once

#include "engine_api.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QWindow;

namespace engine {

// The view as the host sees it. On Linux a handle that names the view widget itself: widgets
// share their top-level's native window, and the host reaches the view through the engine. On
// Windows the view's own native child window, made under a hidden parking window until the
// host adopts it into its top-level window (SetParent), after which the toolkit is told of
// the new parent too.
class NativeView final
{
public:
    explicit NativeView(QWidget *view);
    ~NativeView();
    NativeView(const NativeView &) = delete;
    NativeView &operator=(const NativeView &) = delete;

    NativeWindow handle() const;
    // A message of the host's top-level window (Windows only; Linux hosts have none).
    void topLevelMessage(NativeWindow window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

private:
    QPointer<QWidget> m_view;
#ifdef _WIN32
    void *m_parking = nullptr; // HWND of the hidden parking window
    void *m_adoptedBy = nullptr; // HWND of the host's window, once adopted
    std::unique_ptr<QWindow> m_foreignParent;
#endif
};

} // namespace engine

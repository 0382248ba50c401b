#pragma once

#include <utility>

namespace brelvo {

// One of the system's handles (a file, a window, a font, a menu, a drop, memory the system
// allocated) owned: given back with its own function when the owner goes, however it goes, also
// when a constructor that made it fails later on. Moved, never copied.
template <typename Handle, auto Release>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) noexcept : m_handle(handle) {}
    ~Owned() { Reset(); }
    Owned(Owned&& other) noexcept : m_handle(std::exchange(other.m_handle, Handle{})) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, Handle{});
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle Get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != Handle{}; }

private:
    void Reset() noexcept {
        if (m_handle != Handle{}) {
            Release(m_handle);
            m_handle = Handle{};
        }
    }

    Handle m_handle{};
};

}  // namespace brelvo

#include "DiskWait.h"

namespace brelvo {

namespace {

std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void DiskWait::SetWhileWaiting(std::function<void()> whileWaiting) {
    Hook() = std::move(whileWaiting);
}

const std::function<void()>& DiskWait::WhileWaiting() {
    return Hook();
}

}  // namespace brelvo

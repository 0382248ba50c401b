#include "ShellDrop.h"

#include "WideText.h"

namespace brelvo {

std::vector<std::string> ShellDrop::Names() const {
    std::vector<std::string> names;
    const UINT count = DragQueryFileW(m_drop.Get(), 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(m_drop.Get(), i, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(m_drop.Get(), i, name.data(), static_cast<UINT>(name.size())));
        names.push_back(Utf8Text(name));
    }
    return names;
}

}  // namespace brelvo

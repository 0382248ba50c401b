#include "Messages.h"

#include <windows.h>

namespace brelvo {

Messages::Language Messages::UserLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::Japanese
                                                                      : Language::English;
}

}  // namespace brelvo

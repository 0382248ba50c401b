#include "Messages.h"

#include <cstdlib>

namespace brelvo {

Messages::Language Messages::UserLanguage() {
    // The first of these that is set decides, as it does for every program's messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return LanguageOfLocale(value);
        }
    }
    return Language::English;
}

}  // namespace brelvo

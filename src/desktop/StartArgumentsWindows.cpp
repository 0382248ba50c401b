#include "StartArguments.h"

namespace brelvo {

bool StartArguments::AnswersSlashQuestionMark() {
    return true;
}

bool StartArguments::HasUserFolder() {
    return false;
}

}  // namespace brelvo

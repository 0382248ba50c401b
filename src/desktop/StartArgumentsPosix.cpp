#include "StartArguments.h"

namespace brelvo {

bool StartArguments::AnswersSlashQuestionMark() {
    return false;
}

bool StartArguments::HasUserFolder() {
    return true;
}

}  // namespace brelvo

#include "RestoreAtrFile.h"

#include "ConversionTarget.h"
#include "SafeReplace.h"

namespace brelvo {

void RestoreAtrFile(const std::string& path) {
    const ConversionTarget target = ConversionTarget::Check(path, true, nullptr);
    SafeReplace replace(target);
    replace.PutBackupInPlace();
}

}  // namespace brelvo

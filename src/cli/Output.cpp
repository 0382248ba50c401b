#include "Output.h"

#include <cerrno>
#include <cstring>

#include "Printable.h"

namespace brelvo {

void Output::Complain(const std::string& text) {
    error.Write("brelvo-convert: " + Printable(text) + "\n");
}

int Output::Print(const std::string& text) {
    if (!out.Write(text)) {
        Complain(messages.CannotWriteOutput(std::strerror(errno)));
        return 1;
    }
    return 0;
}

}  // namespace brelvo

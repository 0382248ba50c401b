#pragma once

#include <exception>
#include <string>

namespace brelvo {

// The error box's text for a failure: its message, then a full stop when the message's last
// character has a higher code than "." (so "…ません" gets one, "(112)" and "!" do not).
std::string FailureText(std::exception_ptr failure);

// The box's text for a failure of the restore of a file: a file without a backup is named, since
// the user chose it; the rest as for a conversion, in a restore's words.
std::string RestoreFailureText(std::exception_ptr failure, const std::string& file);

// The full-stop rule alone, for a UTF-8 message.
std::string WithFullStop(std::string message);

}  // namespace brelvo

#pragma once

#include <exception>
#include <string>

namespace brelvo {

// The error box's text for a failure: its message, then a full stop when the message's last
// character has a higher code than "." (so "…ません" gets one, "(112)" and "!" do not).
std::string FailureText(std::exception_ptr failure);

// The full-stop rule alone, for a UTF-8 message.
std::string WithFullStop(std::string message);

}  // namespace brelvo

#pragma once

#include <string>

#include "EdgeOptions.h"

// One attribute block and what a conversion with preset 4 and rate 0.003 makes of it: the
// fixture the conversion tests share.
namespace brelvo::test {

inline const std::string kOptions = MakeEdgeOptions(3, 0.003);
inline const std::string kInput = "mat\n\tspc ( 1 1 1 )\n}\n";
inline const std::string kConverted =
    "mat\r\n\tspc ( 0.000 0.100 0.000 )\r\n\topt ( celllookedge" + kOptions + "\r\n}\r\n";

}  // namespace brelvo::test

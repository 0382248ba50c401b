#include "TextToNumberError.h"

namespace brelvo {

TextToNumberError::TextToNumberError() : std::runtime_error("バリアントの型変換が正しくありません") {}

}  // namespace brelvo

#include "UsageError.h"

#include "Messages.h"

namespace brelvo {

UsageError::UsageError(Problem problem, std::string argument)
    : std::runtime_error(Messages::UsageText(Messages::Language::English, problem, argument)),
      m_problem(problem),
      m_argument(std::move(argument)) {}

}  // namespace brelvo
